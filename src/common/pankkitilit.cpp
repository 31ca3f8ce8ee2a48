#include "common/pankkitilit.h"

#include "common/tekstit.h"
#include "core/errortrap.h"
#include "core/numerot.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"

#include <algorithm>

namespace {

const char* const kModule = "Pankkitilit";
constexpr qsizetype kMachineLength = 14;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A character that is no digit counts as 0, and so does a place beyond the text.
int digitAt(const QString& text, qsizetype index)
{
    return index < text.size() && isDigit(text[index]) ? text[index].unicode() - u'0' : 0;
}

// Banks of the groups 4 and 5 keep the first digit after the "-" in the branch part.
bool branchTakesNextDigit(const QString& account)
{
    return account.startsWith(u'4') || account.startsWith(u'5');
}

bool isMachineForm(const QString& text)
{
    return text.size() == kMachineLength && std::all_of(text.begin(), text.end(), isDigit);
}

// Six digits, "-", then the account part as `stripZeros` leaves it.
QString readableForm(const QString& machine, QString (*stripZeros)(const QString&))
{
    const QString branch = machine.left(6) + QStringLiteral("-");
    if (branchTakesNextDigit(machine)) return branch + machine.mid(6, 1) + stripZeros(machine.mid(7));
    return branch + stripZeros(machine.mid(6));
}

}  // namespace

QString machineFormOfReadable(const QString& account)
{
    const bool longBranch = branchTakesNextDigit(account);
    const QString head = account.left(6) + (longBranch ? account.mid(7, 1) : QString());
    const QString tail = account.mid(longBranch ? 8 : 7);
    const qsizetype zeros = qMax<qsizetype>(0, kMachineLength - head.size() - tail.size());
    return head + QString(zeros, u'0') + tail;
}

int accountCheckDigit(const QString& machine)
{
    int sum = 0;
    if (machine.startsWith(QStringLiteral("888888"))) {
        static constexpr int kWeights[] = {7, 1, 3, 7, 1, 3, 7};
        for (int i = 0; i < 7; ++i) sum += kWeights[i] * digitAt(machine, 6 + i);
    } else {
        // Luhn from the digit left of the check digit, which is doubled, towards the start.
        const qsizetype last = machine.size() - 2;
        for (qsizetype i = last; i >= 0; --i) {
            const int product = digitAt(machine, i) * ((last - i) % 2 == 0 ? 2 : 1);
            sum += product > 9 ? product - 9 : product;
        }
    }
    return (10 - sum % 10) % 10;
}

namespace {

bool hasOnlyAccountCharacters(const QString& account)
{
    return account.count(u'-') <= 1
        && std::all_of(account.begin(), account.end(), [](QChar c) { return isDigit(c) || c == u'-'; });
}

// The machine form a typed account stands for; empty when it cannot stand for one.
QString machineFormToCheck(const QString& account)
{
    if (account.contains(u'-')) return fe_konetili(account);
    return account.size() == kMachineLength ? account : QString();
}

}  // namespace

QString lettersAsNumbers(const QString& text)
{
    QString result;
    result.reserve(text.size() * 2);
    for (QChar c : text) {
        if (c >= u'A' && c <= u'Z')
            result += QString::number(c.unicode() - u'A' + 10);
        else
            result += c;
    }
    return result;
}

std::optional<int> remainderBy97(const QString& digits)
{
    int remainder = 0;
    for (QChar c : digits) {
        if (!isDigit(c)) return std::nullopt;
        remainder = (remainder * 10 + (c.unicode() - u'0')) % 97;
    }
    return remainder;
}

QString checkDigitsFor(int remainder)
{
    return QStringLiteral("%1").arg(98 - remainder, 2, 10, QLatin1Char('0'));
}

QString fe_konetili(QString& tili)
{
    return trapped(210401, kModule, "fe_konetili", QString(), [&] {
        if (tili.size() == kMachineLength && !tili.contains(u'-')) return tili;
        if (tili.size() < 9) return QString();
        const bool isIban = tili.size() > 15;
        tili = fe_IlmanValilyonteja(tili);
        if (!isIban) return machineFormOfReadable(tili);
        return tili.startsWith(QStringLiteral("FI")) ? tili.mid(4) : QString();
    });
}

QString fe_konetili(const QString& tili)
{
    QString copy = tili;
    return fe_konetili(copy);
}

QString NormTili(const QString& konetili)
{
    return trapped(210402, kModule, "NormTili", QString(), [&] { return readableForm(konetili, fe_IlmanEtunollia); });
}

QString fe_selvatili(const QString& teksti)
{
    return trapped(210403, kModule, "fe_selvatili", QString(), [&] {
        const QString text = vb::Trim(teksti);
        if (text.size() == kMachineLength) return readableForm(text, fe_etunollatpois);
        return text.contains(u'-') ? text : QString();
    });
}

QString fe_suomitili(const QString& iban)
{
    return trapped(210404, kModule, "fe_suomitili", QString(), [&] {
        if (vb::UCase(iban.left(2)) != u"FI") return QString();
        const QString bban = fe_IlmanValilyonteja(vb::Trim(iban).mid(4));
        if (bban.size() == kMachineLength) return readableForm(bban, fe_etunollatpois);
        return bban.contains(u'-') ? bban : QString();
    });
}

bool fe_TarkistaTili(const QString& tili)
{
    const QString step = QStringLiteral("Tarkistettava tili:") + tili;
    return trapped(
        210405, kModule, "fe_TarkistaTili", false,
        [&] {
            if (tili.size() < 9 || tili.size() > 15 || !hasOnlyAccountCharacters(tili)) return false;
            // A "-" anywhere but after the six branch digits would leave a "-" among the digits of
            // the machine form, which no check digit can vouch for.
            const QString machine = machineFormToCheck(tili);
            return isMachineForm(machine) && digitAt(machine, 13) == accountCheckDigit(machine);
        },
        &step);
}

QString fe_ViitteenTarkiste(const QString& viite)
{
    return trapped(210406, kModule, "fe_ViitteenTarkiste", QString(), [&] {
        if (viite.isEmpty()) return QString();
        static constexpr int kWeights[] = {7, 3, 1};
        int sum = 0;
        for (qsizetype i = 0; i < viite.size(); ++i) {
            const QChar c = viite[viite.size() - 1 - i];
            sum += kWeights[i % 3] * (isDigit(c) ? c.unicode() - u'0' : 0);
        }
        return QString::number((10 - sum % 10) % 10);
    });
}

bool fe_OnkoViiteOK(const QString& viite)
{
    return trapped(210407, kModule, "fe_OnkoViiteOK", false, [&] {
        if (viite.isEmpty()) return true;
        const QString body = viite.chopped(1);
        return viite == body + fe_ViitteenTarkiste(body);
    });
}

QString rf_RFviiteFIviitteesta(QString& viite)
{
    return trapped(210408, kModule, "rf_RFviiteFIviitteesta", QString(), [&] {
        viite = fe_IlmanValilyonteja(viite);
        // Only capitals stand for numbers; anything else left among the digits (a small
        // letter, a "-") would give a reference no bank accepts, so it is a type mismatch.
        const auto remainder = remainderBy97(lettersAsNumbers(viite + QStringLiteral("271500")));
        if (!remainder) vb::raise(13);
        return fe_ryhmittele(QStringLiteral("RF") + checkDigitsFor(*remainder) + viite, 4);
    });
}

QString rf_RFviiteFIviitteesta(const QString& viite)
{
    QString copy = viite;
    return rf_RFviiteFIviitteesta(copy);
}

QString fe_ryhmittele(const QString& teksti, int n)
{
    return trapped(210409, kModule, "fe_ryhmittele", QString(), [&] {
        QString rest = fe_IlmanValilyonteja(teksti);
        if (n < 1) return rest;
        QString grouped;
        while (rest.size() > n) {
            grouped += rest.left(n) + u' ';
            rest.remove(0, n);
        }
        return vb::Trim(grouped + rest);
    });
}
