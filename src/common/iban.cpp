/*
 * Builds Finnish IBANs from domestic account numbers, checks an IBAN of any country by its check
 * digits, and finds an account's bank from its leading digits. Texts are first brought to one
 * compact form; a domestic account is then tested before its machine form is taken, because the
 * check-digit sum and the bank choice read that form without testing it again. Two table routines
 * build on this: one fills empty IBAN and BIC fields in place, the other copies the rows whose
 * account and IBAN disagree into a work table and shows them as text.
 */
#include "common/iban.h"

#include "common/euro.h"
#include "common/leikepoyta.h"
#include "common/pankkitilit.h"
#include "common/tekstit.h"
#include "common/tyotiedostot.h"
#include "core/errortrap.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/prompt.h"
#include "platform/vb/datetime.h"
#include "platform/vb/strings.h"

#include <QDate>
#include <QVariant>

#include <vector>

namespace {

const char* const kModule = "IBAN";

struct Bank {
    QString name;
    QString shortName;
    QString bic;
};

// The answer for digits that have no bank here; its empty fields make fe_BIC return an empty text
// in every mode.
const Bank kNoBank{};
const Bank kNordea{QStringLiteral("Nordea"), QStringLiteral("NORDEA"), QStringLiteral("NDEAFIHH")};
const Bank kHandelsbanken{QStringLiteral("Handelsbanken"), QStringLiteral("SHB"), QStringLiteral("HANDFIHH")};
const Bank kSeb{QStringLiteral("Skandinaviska Enskilda Banken"), QStringLiteral("SEB"), QStringLiteral("ESSEFIHX")};
const Bank kDanskeBank34{QStringLiteral("Danske Bank"), QStringLiteral("DANSKE BANK"), QStringLiteral("DABAFIHX")};
const Bank kSPankki{QStringLiteral("S-Pankki"), QStringLiteral("S-PANKKI"), QStringLiteral("SBANFIHH")};
const Bank kDnbNor{QStringLiteral("DnB NOR Bank "), QStringLiteral("DnB NOR"), QStringLiteral("DNBAFIHX")};
const Bank kSwedbank{QStringLiteral("Swedbank"), QStringLiteral("SWEDBANK"), QStringLiteral("SWEDFIHH")};
const Bank kOp{QStringLiteral("OP"), QStringLiteral("OP"), QStringLiteral("OKOYFIHH")};
const Bank kAlandsbanken{QStringLiteral(u"Ålandsbanken"), QStringLiteral(u"ÅAB"), QStringLiteral("AABAFI22")};
const Bank kDanskeBank8{QStringLiteral("Danske Bank "), QStringLiteral("DANSKE BANK"), QStringLiteral("DABAFIHH")};
const Bank kAktia{QStringLiteral("Aktia"), QStringLiteral("AKTIA"), QStringLiteral("HELSFIHH")};
const Bank kSaastopankki{QStringLiteral(u"Säästöpankki"), QStringLiteral("Sp"), QStringLiteral("ITELFIHH")};
const Bank kPopPankki{QStringLiteral("POP Pankki"), QStringLiteral("POP"), QStringLiteral("POPFFI22")};

// The banks that used the group 4 numbers parted on 2 November 2014 and again on 7 February
// 2015, and an account keeps its number, so the answer depends on the day it is asked.
const Bank& bankOfGroup4(const QString& machine)
{
    // Read once, so both limits are tested against the same day. An account beginning with 470
    // gives Aktia through 6 February 2015 and POP Pankki from the 7th.
    const QDate today = vb::Date();
    if (today < QDate(2014, 11, 2)) return kAktia;
    if (machine.startsWith(QStringLiteral("405")) || machine.startsWith(QStringLiteral("497"))) return kAktia;
    if (machine.startsWith(QStringLiteral("47"))) return today < QDate(2015, 2, 7) ? kAktia : kPopPankki;
    return kSaastopankki;
}

const Bank& bankOfGroup3(QChar secondDigit)
{
    switch (secondDigit.unicode()) {
    case u'1': return kHandelsbanken;
    case u'3': return kSeb;
    case u'4': return kDanskeBank34;
    case u'6':
    case u'9': return kSPankki;
    case u'7': return kDnbNor;
    case u'8': return kSwedbank;
    default: return kNoBank;
    }
}

const Bank& bankOf(const QString& machine)
{
    // at() requires the character to exist, so the text must be the machine form of an account
    // that has passed fe_TarkistaTili. First digits 0, 7 and 9 give no bank, nor do the pairs 30,
    // 32 and 35.
    switch (machine.at(0).unicode()) {
    case u'1':
    case u'2': return kNordea;
    case u'3': return bankOfGroup3(machine.at(1));
    case u'4': return bankOfGroup4(machine);
    case u'5': return kOp;
    case u'6': return kAlandsbanken;
    case u'8': return kDanskeBank8;
    default: return kNoBank;
    }
}

// Trimmed, in capitals, without blanks: the form every check reads.
QString compacted(const QString& text)
{
    return fe_IlmanValilyonteja(vb::UCase(vb::Trim(text)));
}

// Gives back the text as the caller wrote it when the compacted IBAN has right check digits.
QString checkedIban(const QString& asGiven, const QString& iban)
{
    // The country code and check digits move to the end and letters become two-digit numbers:
    // FI2112345600000785 is read as 12345600000785151821, which leaves the remainder 1 when
    // divided by 97.
    const auto remainder = remainderBy97(lettersAsNumbers(iban.mid(4) + iban.left(4)));
    return remainder == 1 ? asGiven : QString();
}

QString finnishIban(const QString& account, qint16 mode)
{
    if (!fe_TarkistaTili(account)) return {};
    const QString machine = fe_konetili(account);
    const auto remainder = remainderBy97(machine + QStringLiteral("151800"));
    const QString iban = QStringLiteral("FI") + checkDigitsFor(*remainder) + machine;
    return mode == 1 ? fe_ryhmittele(iban, 4) : iban;
}

// Null reads as the empty text.
QString asText(const QVariant& value)
{
    return value.toString();
}

}  // namespace

QString fe_IBAN(const QString& teksti, qint16 tapa)
{
    return trapped(210501, kModule, "fe_IBAN", QString(), [&] {
        const QString text = compacted(teksti);
        // Mode 2 needs both texts: the compact one is tested, while the caller's own blanks and
        // letter case are what comes back.
        return tapa == 2 ? checkedIban(teksti, text) : finnishIban(text, tapa);
    });
}

bool fe_TarkistaIBAN(const QString& teksti)
{
    return trapped(210502, kModule, "fe_TarkistaIBAN", false,
                   [&] { return !fe_IBAN(fe_IlmanValilyonteja(teksti), 2).isEmpty(); });
}

bool fe_onkoIBANFI(const QString& teksti)
{
    return trapped(210503, kModule, "fe_onkoIBANFI", false, [&] {
        const QString text = compacted(teksti);
        // An IBAN of another country fails the first test even when its check digits are right.
        // The second reads the account that follows the country code and the two check digits.
        return text.startsWith(QStringLiteral("FI")) && fe_TarkistaTili(text.mid(4)) && !fe_IBAN(teksti, 2).isEmpty();
    });
}

QString fe_BIC(const QString& teksti, qint16 tapa)
{
    return trapped(210504, kModule, "fe_BIC", QString(), [&] {
        QString tili = compacted(teksti);
        // Drops FI and the two check digits, so that an IBAN and a plain account go on alike. The
        // test that follows concerns the account alone, not the check digits dropped here.
        if (tili.startsWith(QStringLiteral("FI"))) tili.remove(0, 4);
        if (!fe_TarkistaTili(tili)) return QString();
        const Bank& bank = bankOf(fe_konetili(tili));
        return tapa == 1 ? bank.name : tapa == 2 ? bank.shortName : bank.bic;
    });
}

void SEPA_Tilikentasta_IBAN_ja_BIC_kenttiin(jet::Recordset& rs, const QString& tiliKentta, const QString& ibanKentta,
                                            const QString& bicKentta)
{
    trapped(210505, kModule, "SEPA_Tilikentasta_IBAN_ja_BIC_kenttiin", [&] {
        if (rs.recordCount() == 0) return;
        ui::BusyCursor busy;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            // An IBAN already there is kept, and the BIC beside it is left alone too.
            if (!vb::Trim(asText(rs.value(ibanKentta))).isEmpty()) continue;
            const QString tili = asText(rs.value(tiliKentta));
            rs.edit();
            // An account that fails its check gives empty texts, so its row stays without an IBAN
            // and is tried again on the next run.
            rs.setValue(ibanKentta, fe_IBAN(tili, 1));
            rs.setValue(bicKentta, fe_BIC(tili, 0));
            rs.update();
        }
    });
}

namespace {

bool tiliJaIbanEriavat(const QString& tili, const QString& iban)
{
    if (tili.trimmed().isEmpty()) return false;
    // Blanks are removed from both sides because mode 1 groups the built IBAN in fours. An invalid
    // account builds an empty text: it differs from any IBAN written in the row but agrees with an
    // empty one.
    return fe_IlmanValilyonteja(iban) != fe_IlmanValilyonteja(fe_IBAN(tili, 1));
}

// The rows whose account and IBAN differ. Only the two fields are read, by one statement, each
// value straight from it.
std::vector<jet::Bookmark> eriavatRivit(const jet::Recordset& rs, const QString& tiliKentta)
{
    std::vector<jet::Bookmark> rivit;
    int jarjestysluku = 0;
    // The order of this list fixes the places in the callback: text(0) is the account, text(1) the
    // IBAN.
    rs.forEachStoredRecord({rs.fieldIndex(tiliKentta), rs.fieldIndex(QStringLiteral("IBAN"))},
                           [&](const jet::StoredRow& rivi) {
                               if (tiliJaIbanEriavat(rivi.text(0), rivi.text(1)))
                                   rivit.push_back(rs.bookmarkAt(jarjestysluku));
                               // Counts matching rows as well, since the bookmark is fetched by
                               // the row's ordinal in the whole recordset. Counting only the
                               // differing rows would mark the wrong ones.
                               ++jarjestysluku;
                           });
    return rivit;
}

// An empty table of the source table's layout in a new work database of the run.
jet::Database tyhjaKopio(const QString& kanta, const QString& taulu, const QString& valikanta)
{
    jet::Database kopio = uusiTyokanta(valikanta);
    const QString nimi = jet::quoteIdentifier(taulu);
    // WHERE False selects no row, so only the layout is made. The path is joined on after arg()
    // has run, so a percent sign in it is not taken for a placeholder.
    kopio.execute(QStringLiteral("SELECT %1.* INTO %1 FROM %1 IN ").arg(nimi) + jet::quoteText(kanta)
                  + QStringLiteral(" WHERE False"));
    return kopio;
}

}  // namespace

void vertaaTiliaJaIbania(const QString& kanta, const QString& taulu, const QString& tiliKentta,
                         const QString& valikanta, const QString& tekstitiedosto)
{
    jet::Database lista = tyhjaKopio(kanta, taulu, valikanta);
    {
        // The rows that differ are copied whole at once.
        jet::Database lahde = jet::Database::open(kanta, jet::OpenMode::ReadOnly);
        // The source is opened for reading only and lives just to the end of this block, so it is
        // gone before the user is shown anything.
        const auto rs = lahde.openRecordset(taulu, jet::RecordsetType::Dynaset);
        rs->appendTo(lista, taulu, eriavatRivit(*rs, tiliKentta));
    }
    const auto listatut = lista.openRecordset(taulu, jet::RecordsetType::Table);
    // With no differing rows the user gets no message and no text file is written; the empty work
    // table remains.
    if (listatut->recordCount() == 0) return;
    ui::MsgBox(
        QStringLiteral("Löytyi rivejä, joissa suomalainen tili ja IBAN eivät täsmää keskenään.\nNäytän ne Muistiossa"));
    listatut->moveFirst();
    se_RsRuudulleMuistioonTab(*listatut, tyotiedosto(tekstitiedosto));
}
