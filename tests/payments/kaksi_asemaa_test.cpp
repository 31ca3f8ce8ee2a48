// Two workstations writing SEPA and LM02 files under the same names, round after round, each
// meeting the other while it waits at a question: afterwards every payment recorded as paid is in
// exactly one file. The rounds are few unless KAKSI_ASEMAA_KIERROKSET asks for more.
#include "payments/lmp_fixture.h"
#include "payments/sepatilisiirto.h"
#include "platform/os/codepage.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QHash>

#include <functional>
#include <iostream>
#include <utility>

namespace {

const QString saajanIban = QStringLiteral("FI2112345600000785");  // of the account 123456-785

// Workstation "B" pays the sellers whose names begin with B or C, workstation "A" those with A or
// C: the C invoices are marked on both, as marks kept from a workstation's earlier marking.
class KaksiAsemaa : public LmpYritys {
protected:
    void SetUp() override
    {
        LmpYritys::SetUp();
        writeBytes(yrityksenTiedosto(QStringLiteral("perus.oma")),
                   "txtLYtunnus = 1234567-8\r\ntxtNimi = Maksaja Oy\r\nlstRahayksikko = EURO\r\n"
                   "txtKpTili(1) = 1910\r\ntxtTilinumero(1) = 123456-785\r\ntxtPalvelutunnus(1) = 12345678\r\n"
                   "txtIBAN(1) = FI4950009420028730\r\ntxtBIC(1) = OKOYFIHH\r\n");
        sepaLuovutukset().validoi = [](const QString&) {};
        sepaLuovutukset().monipankkiLahetys = [](const QString&, const QString&) { return QString(); };
    }

    std::shared_ptr<jet::Recordset> aseman(QChar asema)
    {
        jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
        return kanta.openRecordset(
            QStringLiteral("SELECT * FROM Ostolaskut WHERE [Myyjän nimi] Like ? OR [Myyjän nimi] Like 'C*'"),
            jet::RecordsetType::Dynaset, {QString(asema) + u'*'});
    }

    // The invoices of a round and a kind (s, l): one for each workstation alone, two for both, and
    // one of B's that makes B's run ask in the middle (an IBAN not of its account, an account with
    // errors, which LM02 leaves out).
    void laskut(int kierros, QChar laji)
    {
        const QString loppu = QStringLiteral("-%1-%2").arg(kierros).arg(laji);
        const QString kysyva = laji == u's' ? QStringLiteral("423456-781") : QStringLiteral("12");
        const std::pair<QString, QString> laskut[] = {{QStringLiteral("A"), QStringLiteral("123456-785")},
                                                      {QStringLiteral("B"), QStringLiteral("123456-785")},
                                                      {QStringLiteral("C1"), QStringLiteral("123456-785")},
                                                      {QStringLiteral("C2"), QStringLiteral("123456-785")},
                                                      {QStringLiteral("BK"), kysyva}};
        for (const auto& [nimi, tili] : laskut) {
            const QString myyja = nimi + loppu;
            lisaaLasku({{QStringLiteral("Reskontratunniste"), myyja},
                        {QStringLiteral("Myyjän nimi"), myyja},
                        {QStringLiteral("Laskunnumero"), myyja},
                        {QStringLiteral("Myyjän tili"), tili},
                        {QStringLiteral("IBAN"), saajanIban},
                        {QStringLiteral("Eräpäivä"), QDate(2024, 6, 10)}});
        }
    }

    // A workstation's user: goes on at the question in the middle of a run, appends to a file
    // found under the name, records the written payments; the other workstation's whole run comes
    // when this one is asked the question that `kohtaus` begins with.
    class Kayttaja : public ui::ScriptedPrompts {
    public:
        Kayttaja(QString kohtaus, std::function<void()> toinen)
            : kohtaus_(std::move(kohtaus)), toinen_(std::move(toinen))
        {}
        int message(const ui::Message& viesti) override
        {
            messages.append(viesti);
            if (toinen_ && !kohtaus_.isEmpty() && viesti.text.startsWith(kohtaus_)) std::exchange(toinen_, {})();
            if (viesti.text.endsWith(QStringLiteral("vanhan päälle?"))) return ui::vbNo;
            return viesti.buttons() == ui::vbYesNo ? ui::vbYes : ui::vbOK;
        }

    private:
        QString kohtaus_;
        std::function<void()> toinen_;
    };

    // One run of a workstation on its open items, appending when the target is there at its start,
    // and its recording, its user's answers given by the prompt service. True when the file is in
    // place.
    static bool aja(QChar laji, const QString& tiedosto)
    {
        const bool jatketaan = QFile::exists(tiedosto);
        if (laji == u's') {
            const SepaTulos tulos = KirjoitaSepaTiedosto({vertailupaiva, tiedosto, jatketaan, QStringLiteral("Maksaja Oy"),
                                                          QStringLiteral("1234567-8"), QStringLiteral("012345678")});
            if (tulos.loppu != SepaLoppu::Valmis) return false;
            SepaTiedostonJalkeen(tulos, vertailupaiva, tiedosto, {false, false, SepaNaytto::EiMissaan});
            return true;
        }
        const LmpTulos tulos = KirjoitaLmpTiedosto(
            vertailupaiva, tiedosto, jatketaan, {QStringLiteral("12345678"), {}, QStringLiteral("012345678")});
        if (tulos.loppu != LmpLoppu::Valmis) return false;
        LmpTiedostonJalkeen(tulos, vertailupaiva, tiedosto, false);
        return true;
    }

    // Workstation B's run with A's whole run while B is asked the question `kohtaus` begins with.
    // Each is a program started apart, with a work folder of its own.
    bool kierros(QChar laji, const QString& tiedosto, const QString& kohtaus)
    {
        StartedWorkstation b;
        StartedWorkstation a;
        b.start([&] {
            // A's whole run, between two meetings with the test, comes at the question.
            bool toinenAjoi = false;
            const auto toinenAjaa = [&] {
                toinenAjoi = true;
                b.meet();
                b.meet();
            };
            const Kayttaja kayttaja(kohtaus, toinenAjaa);
            gAvoimetRs = aseman(u'B');
            const bool valmis = aja(laji, onTestsDataRoot(tiedosto));
            if (!toinenAjoi) toinenAjaa();
            return valmis;
        });
        a.start([&] {
            a.meet();
            const Kayttaja kayttaja({}, {});
            gAvoimetRs = aseman(u'A');
            return aja(laji, onTestsDataRoot(tiedosto));
        });
        b.meet();  // B is at the question
        a.meet();
        const bool toinenValmis = a.endedWell();
        b.meet();
        return b.endedWell() && toinenValmis;
    }

    // How many times each payee is in the files: the SEPA files' creditors, the LM02 payments'.
    static QHash<QString, int> tiedostoissa(const QStringList& tiedostot)
    {
        QHash<QString, int> maarat;
        for (const QString& tiedosto : tiedostot) {
            const QList<QByteArray> rivit = readBytes(tiedosto).split('\n');
            for (qsizetype i = 0; i < rivit.size(); ++i) {
                if (rivit[i].trimmed() == "<Cdtr>" && i + 1 < rivit.size())
                    ++maarat[QString::fromUtf8(rivit[i + 1].trimmed()).mid(4).chopped(5)];
                if (rivit[i].startsWith("LM0210")) ++maarat[QString::fromLatin1(rivit[i].mid(20, 30)).trimmed()];
            }
        }
        return maarat;
    }
};

TEST_F(KaksiAsemaa, EveryPaidPaymentIsInExactlyOneFile)
{
    const int kierroksia = qEnvironmentVariableIsSet("KAKSI_ASEMAA_KIERROKSET")
        ? qEnvironmentVariableIntValue("KAKSI_ASEMAA_KIERROKSET")
        : 2;
    QDir().mkpath(rootPath(QStringLiteral("lahtevat")));
    QStringList tiedostot;
    for (int n = 1; n <= kierroksia; ++n) {
        SCOPED_TRACE("round " + std::to_string(n));
        for (const QChar laji : {u's', u'l'}) {
            laskut(n, laji);
            const QString tiedosto =
                rootPath(laji == u's' ? QStringLiteral("lahtevat/maksut-%1.xml") : QStringLiteral("lahtevat/maksut-%1.lmp"))
                    .arg(n);
            // Odd rounds meet in the middle of B's run, even ones while B waits to record.
            const QString keskella = laji == u's' ? QStringLiteral("Ostolaskun") : QStringLiteral("Ostolaskua");
            EXPECT_TRUE(kierros(laji, tiedosto, n % 2 == 1 ? keskella : QStringLiteral("Tallennetaanko maksut?")));
            tiedostot += tiedosto;
        }
    }
    const QStringList maksetut = databaseRows(
        gOstoreskontraKanta, QStringLiteral("SELECT [Myyjän nimi] FROM Ostolaskut WHERE Tila = '3' ORDER BY 1"));
    const QHash<QString, int> maarat = tiedostoissa(tiedostot);
    QStringList eiTiedostossa, kahdesti;
    for (const QString& maksu : maksetut) {
        if (maarat.value(maksu) == 0) eiTiedostossa += maksu;
        if (maarat.value(maksu) > 1) kahdesti += maksu;
    }
    std::cout << kierroksia << " rounds of SEPA and LM02 files: " << maksetut.size() << " payments paid, "
              << eiTiedostossa.size() << " paid and in no file, " << kahdesti.size() << " in two files\n";
    // Only the invoices that made B's run ask may stay open: LM02 leaves out an account with errors.
    for (const QString& avoin : databaseRows(gOstoreskontraKanta,
                                             QStringLiteral("SELECT [Myyjän nimi] FROM Ostolaskut WHERE Tila <> '3'")))
        EXPECT_TRUE(avoin.startsWith(QStringLiteral("BK-"))) << avoin.toStdString();
    EXPECT_EQ(eiTiedostossa, QStringList());
    EXPECT_EQ(kahdesti, QStringList());
}

}  // namespace
