/*
 * Tests the reference number routines and the filling of account and BIC fields from IBANs. The
 * reference tests use fixed tables and published vectors, and also check what is left in the
 * argument, since several routines rewrite the string they are given. The IBAN tests build a small
 * database table, run both filling routines over its recordset and read the columns back. Tests
 * that need published vectors are skipped when the corpus lacks them.
 */
#include "dormant/sepa_viitteet.h"

#include "common/iban.h"
#include "common/pankkitilit.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "support/testenv.h"

#include <QFile>
#include <QRegularExpression>

namespace {

using namespace dormant;

class SepaViitteet : public TestEnv {};

TEST_F(SepaViitteet, ReferenceRoutinesGiveTheirResults)
{
    struct Tapaus {
        const char* kutsu;
        QString saatu;
        QString odotettu;
    };
    const auto r = [](const char* s) { return QString::fromUtf8(s); };
    const auto kylla = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    QString viite;
    // The routine takes its argument by reference, so a literal has to pass through a variable.
    // The lambdas can share viite because each one sets it first and the braced table is evaluated
    // from top to bottom.
    const auto rf = [&](const char* s) {
        viite = QString::fromUtf8(s);
        return rf_RFviitteena(viite);
    };
    const auto tarkista = [&](const char* s) {
        viite = QString::fromUtf8(s);
        return kylla(rf_TarkistaRFviite(viite));
    };
    const auto ryhmina = [&](const char* s) {
        viite = QString::fromUtf8(s);
        return rf_ViiteRyhmina(viite);
    };
    // Check digits weigh 7, 3, 1 from the right: 123 gives 3*7 + 2*3 + 1*1 = 28, and 2 more makes
    // 30. For RF, 1232 is followed by 271500 (R is 27, F is 15); 1232271500 leaves 87 over 97, and
    // 98 - 87 = 11. The "x" rows are failed conversions, whereas a small "rf" is not taken as RF
    // and comes back unchanged. A space counts as a letter. Finnish groups of five are formed from
    // the right, RF groups of four from the left.
    const Tapaus tapaukset[] = {
        {"tarkiste 123", ViitteenTarkiste(r("123")), r("2")},
        {"tarkiste 1234567", ViitteenTarkiste(r("1234567")), r("2")},
        {"tarkiste tyhjä", ViitteenTarkiste({}), QString()},
        {"RF 1232", rf("1232"), r("RF11 1232")},
        {"RF 12345672", rf("12345672"), r("RF85 1234 5672")},
        {"RF valmiina", rf("RF85 1234 5672"), r("RF85 1234 5672")},
        {"FI", rf_FIviitteena(r("RF85 1234 5672")), r("12345672")},
        {"FI väärä tarkiste", rf_FIviitteena(r("RF85 1234 5673")), r("x")},
        {"FI kolme merkkiä", rf_FIviitteena(r("RF8")), r("x")},
        {"FI suomalainen", rf_FIviitteena(r("12345672")), r("12345672")},
        {"FI pienin rf", rf_FIviitteena(r("rf85 1234 5673")), r("rf85 1234 5673")},
        {"tarkista RF85", tarkista("RF85 1234 5672"), r("true")},
        {"tarkista RF86", tarkista("RF86 1234 5672"), r("false")},
        {"tarkista neljä", tarkista("RF85"), r("false")},
        {"tarkista pienin rf", tarkista("rf85 1234 5672"), r("false")},
        {"tarkista pienet kirjaimet", tarkista("RF03sw3ezrufbk"), r("false")},
        {"kirjaimia ei", kylla(rf_SisaltaaKirjaimia(r("12345672"))), r("false")},
        {"kirjaimia väli", kylla(rf_SisaltaaKirjaimia(r("1234 5672"))), r("true")},
        {"kirjaimia RF", kylla(rf_SisaltaaKirjaimia(r("RF8512345672"))), r("true")},
        {"kirjaimia tyhjä", kylla(rf_SisaltaaKirjaimia({})), r("false")},
        {"ryhmät 20", ryhmina("12345678901234567890"), r("12345 67890 12345 67890")},
        {"ryhmät 12", ryhmina("1234567 89012"), r(" 12 34567 89012")},
        {"ryhmät yli 20", ryhmina("9912345678901234567890"), r("9912345 67890 12345 67890")},
        {"ryhmät RF", ryhmina("RF8512345672"), r("RF85 1234 5672")},
    };
    for (const Tapaus& t : tapaukset) EXPECT_EQ(t.saatu, t.odotettu) << t.kutsu;
}

TEST_F(SepaViitteet, ReferencesByReferenceAreLeftWithoutSpaces)
{
    // The return values are dropped here on purpose: what counts is the state in which each call
    // leaves its argument.
    QString rf = QStringLiteral("1234 5672");
    rf_RFviitteena(rf);
    QString tarkistettu = QStringLiteral("RF85 1234 5672");
    rf_TarkistaRFviite(tarkistettu);
    QString ryhmitelty = QStringLiteral("123 45672");
    rf_ViiteRyhmina(ryhmitelty);
    // The exception: a reference already in RF form keeps its spaces when it goes through
    // rf_RFviitteena.
    QString valmis = QStringLiteral("RF85 1234 5672");
    rf_RFviitteena(valmis);
    EXPECT_EQ((QStringList{rf, tarkistettu, ryhmitelty, valmis}),
              (QStringList{QStringLiteral("12345672"), QStringLiteral("RF8512345672"), QStringLiteral("12345672"),
                           QStringLiteral("RF85 1234 5672")}));
}

TEST_F(SepaViitteet, PublishedRFReferencesPassAndFailWithAChangedCheckDigit)
{
    QFile vektorit(corpusPath(QStringLiteral("vectors/python-stdnum__test_iso11649.doctest")));
    if (!vektorit.open(QIODevice::ReadOnly)) GTEST_SKIP() << "RF reference vectors not found";
    // Picks the continuation lines of a doctest, such as "... RF18539007547034". The multiline
    // option lets ^ and $ match at every line, not just at the ends of the whole text.
    const QRegularExpression rivi(QStringLiteral("^\\.\\.\\. (RF\\w+)\\s*$"), QRegularExpression::MultilineOption);
    int luettuja = 0;
    for (auto osuma = rivi.globalMatch(QString::fromUtf8(vektorit.readAll())); osuma.hasNext(); ++luettuja) {
        const QString oikea = osuma.next().captured(1);
        // A copy, because the check strips spaces from its argument and oikea is still needed for
        // the altered number.
        QString viite = oikea;
        EXPECT_TRUE(rf_TarkistaRFviite(viite)) << oikea.toStdString();
        QString muutettu = oikea;
        // Index 3 is the second check digit. It moves on by one and 9 wraps to 0, so RF18 becomes
        // RF19. That shifts the rearranged number by 1 or -9, neither a multiple of 97, so the
        // altered reference can never pass.
        muutettu[3] = QChar(u'0' + (muutettu[3].unicode() - u'0' + 1) % 10);
        EXPECT_FALSE(rf_TarkistaRFviite(muutettu)) << muutettu.toStdString();
    }
    // Without this, a pattern that matched nothing would let the test pass with no reference
    // checked.
    EXPECT_GT(luettuja, 0);
}

class IBANistaKenttiin : public TestEnv {
protected:
    // Each row gives IBAN, Tili and BIC in that order. The values are bound as parameters, so an
    // invalid QVariant can stand for a NULL field. A dynaset is opened because the routines under
    // test write into it.
    std::shared_ptr<jet::Recordset> tilit(const QList<QVariantList>& rivit)
    {
        kanta = jet::Database::create(rootPath(QStringLiteral("tilit.mdb")));
        kanta.execute(QStringLiteral("CREATE TABLE Tilit (IBAN TEXT(40), Tili TEXT(20), BIC TEXT(11))"));
        for (const QVariantList& arvot : rivit) kanta.execute(QStringLiteral("INSERT INTO Tilit VALUES (?,?,?)"), arvot);
        return kanta.openRecordset(QStringLiteral("Tilit"), jet::RecordsetType::Dynaset);
    }
    // Walks the recordset from its first row whatever the position the routines left it in. A NULL
    // field reads as empty text, so the two look the same in the result.
    static QStringList sarake(jet::Recordset& rs, const QString& kentta)
    {
        QStringList arvot;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) arvot.append(rs.value(kentta).toString());
        return arvot;
    }
    // Kept as a member so that the database lives as long as the recordset that the test is using.
    jet::Database kanta;
};

TEST_F(IBANistaKenttiin, BlankAndSpaceOnlyFieldsAreFilledAndOthersLeftAlone)
{
    // The rows cover an empty string, NULL, nothing but spaces, fields already filled, and a row
    // without an IBAN, which must stay empty.
    const QVariant tyhja;
    auto rs = tilit({{QStringLiteral("FI21 1234 5600 0007 85"), QString(), tyhja},
                     {QStringLiteral("FI5542345670000081"), QStringLiteral("   "), QStringLiteral("  ")},
                     {QStringLiteral("FI2112345600000785"), QStringLiteral("oma tili"), QStringLiteral("OMA")},
                     {tyhja, tyhja, tyhja}});
    SEPA_IBANista_Tilikenttaan(*rs, QStringLiteral("IBAN"), QStringLiteral("Tili"));
    SEPA_IBANista_BICkenttaan(*rs, QStringLiteral("IBAN"), QStringLiteral("BIC"));
    // The padding zeros drop out of the account: 12345600000785 becomes 123456-785. An account
    // starting with 4 has its padding after the seventh digit, so 42345670000081 becomes
    // 423456-781 and the 7 is kept.
    EXPECT_EQ(sarake(*rs, QStringLiteral("Tili")), (QStringList{QStringLiteral("123456-785"),
                                                                QStringLiteral("423456-781"),
                                                                QStringLiteral("oma tili"), QString()}));
    EXPECT_EQ(sarake(*rs, QStringLiteral("BIC")),
              (QStringList{fe_BIC(QStringLiteral("12345600000785"), 0), fe_BIC(QStringLiteral("42345670000081"), 0),
                           QStringLiteral("OMA"), QString()}));
    EXPECT_FALSE(prompts.busy());
}

TEST_F(IBANistaKenttiin, AnEmptyRecordsetIsLeftAsItIs)
{
    auto rs = tilit({});
    // With no rows there is no current record, so both routines have to finish without reading or
    // editing a field.
    SEPA_IBANista_Tilikenttaan(*rs, QStringLiteral("IBAN"), QStringLiteral("Tili"));
    SEPA_IBANista_BICkenttaan(*rs, QStringLiteral("IBAN"), QStringLiteral("BIC"));
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(IBANistaKenttiin, PublishedFinnishIBANsGiveAccountsThatConvertBack)
{
    QFile vektorit(corpusPath(QStringLiteral("vectors/python-stdnum__test_iban.doctest")));
    if (!vektorit.open(QIODevice::ReadOnly)) GTEST_SKIP() << "IBAN vectors not found";
    // The lazy repeat leaves trailing blanks to \s*, so they do not end up in the stored IBAN,
    // while the spaces between groups do.
    const QRegularExpression rivi(QStringLiteral("^\\.\\.\\. (FI[0-9 ]+?)\\s*$"), QRegularExpression::MultilineOption);
    QList<QVariantList> rivit;
    for (auto osuma = rivi.globalMatch(QString::fromUtf8(vektorit.readAll())); osuma.hasNext();)
        rivit.append({osuma.next().captured(1), QVariant(), QVariant()});
    // Stops here when nothing matched, since the loop below would then pass without comparing
    // anything.
    ASSERT_FALSE(rivit.isEmpty());
    auto rs = tilit(rivit);
    SEPA_IBANista_Tilikenttaan(*rs, QStringLiteral("IBAN"), QStringLiteral("Tili"));
    SEPA_IBANista_BICkenttaan(*rs, QStringLiteral("IBAN"), QStringLiteral("BIC"));
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        const QString iban = rs->value(QStringLiteral("IBAN")).toString();
        const QString tili = rs->value(QStringLiteral("Tili")).toString();
        EXPECT_TRUE(tili.contains(u'-')) << tili.toStdString();
        // Converting back restores the padding and computes the check digits anew, so a digit lost
        // or moved on the way to the short form would show. The IBAN is copied because remove()
        // changes the string it is called on.
        EXPECT_EQ(fe_IBAN(tili, 0), QString(iban).remove(u' ')) << tili.toStdString();
        EXPECT_EQ(rs->value(QStringLiteral("BIC")).toString(), fe_BIC(iban, 0)) << iban.toStdString();
    }
}

}  // namespace
