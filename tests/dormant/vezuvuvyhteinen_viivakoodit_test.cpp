/*
 * Tests bank barcodes from their digits to the printed bars. A record of 54 digits is built from
 * account, amount, reference and due date, turned into font characters with start, check and stop
 * symbols, then into a string of modules where 1 is a bar, and finally drawn. The early tests
 * compare each stage with known values, the drawing test inspects a recorded print job, and the
 * last one prints to PDF and has a barcode reader decode the image.
 */
#include "dormant/vezuvuvyhteinen_viivakoodit.h"

#include "common/pankkitilit_fixture.h"
#include "core/globals.h"
#include "platform/os/codepage.h"
#include "platform/print/printers.h"
#include "platform/print/recording.h"
#include "support/testenv.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace dormant;

namespace {

using Viivakoodit = TestEnv;

// The font positions are bytes, but the strings hold the characters that Windows-1252 gives for
// them. Byte 137 becomes U+2030, so comparing with QChar(137) would not work.
QString fonttimerkit(std::initializer_list<int> tavut)
{
    QByteArray b;
    for (int t : tavut) b += static_cast<char>(t);
    return os::decode(b, os::CodePage::Windows1252);
}

TEST_F(Viivakoodit, CheckDigitsAndModules)
{
    // Weights 7, 3, 1 run from the right: 2*7 + 3*3 + 2*1 + 1*7 = 32, and 8 more makes 40. An
    // empty string sums to 0 and gets the digit 0.
    EXPECT_EQ(fe_LisaaTarkiste731(QStringLiteral("1232")), QStringLiteral("12328"));
    EXPECT_EQ(fe_LisaaTarkiste731(QStringLiteral("123")), QStringLiteral("1232"));
    EXPECT_EQ(fe_LisaaTarkiste731(QString()), QStringLiteral("0"));
    // The sum starts from 105, the start symbol of code set C, and adds each digit pair times its
    // place, modulo 103. 12 gives 117, which leaves 14; 1234 gives 105 + 12 + 2*34 = 185, which
    // leaves 82.
    EXPECT_EQ(fe_Code128Tarkiste(QStringLiteral("12")), 14);
    EXPECT_EQ(fe_Code128Tarkiste(QStringLiteral("1234")), 82);
    EXPECT_EQ(fe_Code128Tarkiste(QString(54, u'9')), 35);
    // A font byte is the symbol value plus 32: 137 is start C (105), 44 is the value 12 and 138 is
    // stop (106). Stop has 13 modules where the others have 11, so the loop below ends at 105.
    EXPECT_EQ(fe_Code128Moduulit(fonttimerkit({137, 44, 138})),
              QStringLiteral("11010011100") + QStringLiteral("10110011100") + QStringLiteral("1100011101011"));
    // Every symbol: three bars and three spaces, bars first, an even number of bar modules.
    for (int arvo = 0; arvo <= 105; ++arvo) {
        const QString symboli = fe_Code128Moduulit(fonttimerkit({arvo + 32}));
        ASSERT_EQ(symboli.size(), 11) << arvo;
        EXPECT_EQ(symboli.count(u'1') % 2, 0) << arvo;
        static const QRegularExpression kolmePalkkia(QStringLiteral("^1+0+1+0+1+0+$"));
        EXPECT_TRUE(kolmePalkkia.match(symboli).hasMatch()) << arvo << " " << symboli.toStdString();
    }
}

TEST_F(Viivakoodit, RecordsOfTheThreeVersions)
{
    const QString iban = QStringLiteral("FI21 1234 5600 0007 85");
    const QString v4 = fe_Viivakoodi4Numeroina(iban, QStringLiteral("868516259619897"), 4883.15,
                                               QStringLiteral("12.6.2010"));
    // The fields are 4, the 16 digits of the IBAN, the amount in cents in 8 digits, three zeros,
    // the reference padded to 20, and the date as yymmdd.
    EXPECT_EQ(v4, QStringLiteral("421123456000007850048831500000000868516259619897100612"));
    const QString fontti = fe_Viivakoodi4(iban, QStringLiteral("868516259619897"), 4883.15, QStringLiteral("12.6.2010"));
    // 54 digits make 27 pairs, and start, check and stop bring the characters to 30. The modules
    // are then 29 * 11 + 13 = 332.
    EXPECT_EQ(fontti.size(), 30);
    EXPECT_EQ(fe_Code128Moduulit(fontti).size(), 332);
    // The field holds at most 99999999 cents. A million euros does not fit and a negative sum has
    // no form, so both turn into zeros; 12.345 rounds up to 1235 cents.
    const std::pair<double, const char*> summat[] = {
        {0, "00000000"}, {1000000, "00000000"}, {999999.99, "99999999"}, {12.345, "00001235"}, {-5, "00000000"}};
    for (const auto& [summa, kentta] : summat)
        EXPECT_EQ(fe_Viivakoodi4Numeroina(iban, QStringLiteral("13"), summa, {}).mid(17, 8), QString::fromLatin1(kentta))
            << summa;
    EXPECT_TRUE(fe_Viivakoodi4Numeroina(iban, QStringLiteral("13"), 1, QStringLiteral("ei päivä")).endsWith(u"000000"));
    EXPECT_EQ(fe_Viivakoodi4Numeroina(QStringLiteral("FI21 1234 5600 0007 86"), QStringLiteral("13"), 1, {}), QString());

    QString viite = QStringLiteral("1 3");
    // 41 is the RF check number of reference 13: 13271500 leaves 57 over 97, and 98 - 57 = 41.
    // Between it and the reference stand 19 zeros. The last argument 2 asks for digits; the scan
    // test passes 0 to get font characters.
    EXPECT_EQ(fe_Viivakoodi5(iban, viite, 10, QStringLiteral("1.2.2025"), 2),
              QStringLiteral("5") + QStringLiteral("2112345600000785") + QStringLiteral("00001000")
                  + QStringLiteral("41") + QString(19, u'0') + QStringLiteral("13") + QStringLiteral("250201"));
    EXPECT_EQ(viite, QStringLiteral("13"));
    QString kirjaimin = QStringLiteral("RF03SW3EZRUFBK");
    // A reference with letters cannot be written in digits, so its 23 places are filled with zeros
    // while the rest of the record is still made.
    EXPECT_EQ(fe_Viivakoodi5(iban, kirjaimin, 10, {}, 2).mid(25, 23), QString(23, u'0'));

    // The currency has to be set before the call, as it decides the leading digit: EURO gives 2
    // and mk gives 1. The account begins with 1, so the first pairs are 21 and 11.
    gRahayksikko = QStringLiteral("EURO");
    const QString v2 = fe_Viivakoodi2(QStringLiteral("123456-785"), QStringLiteral("13"), 1, {});
    ASSERT_EQ(v2.size(), 30);
    gRahayksikko = QStringLiteral("mk");
    const QString mk = fe_Viivakoodi2(QStringLiteral("123456-785"), QStringLiteral("13"), 1, {});
    ASSERT_EQ(mk.size(), 30);
    // The first data character carries the version digit and the account's first digit.
    EXPECT_EQ(fe_Code128Moduulit(v2.mid(1, 1)), fe_Code128Moduulit(fonttimerkit({21 + 32})));
    EXPECT_EQ(fe_Code128Moduulit(mk.mid(1, 1)), fe_Code128Moduulit(fonttimerkit({11 + 32})));
    EXPECT_EQ(fe_Viivakoodi2(QStringLiteral("123456-786"), QStringLiteral("13"), 1, {}), QString());
}

TEST_F(Viivakoodit, PublishedIbansAndReferencesFillTheirFields)
{
    const auto ibanit = vectorBlocks(QStringLiteral("python-stdnum__test_iban.doctest"));
    const auto viitteet = vectorBlocks(QStringLiteral("python-stdnum__test_iso11649.doctest"));
    if (ibanit.empty() || viitteet.empty()) GTEST_SKIP() << "the stdnum IBAN or ISO 11649 vectors are not in the corpus";
    for (const auto& lohko : ibanit) {
        for (const QString& numero : lohko.numbers) {
            if (!numero.startsWith(QLatin1String("FI"))) continue;
            const QString ilman = QString(numero).remove(u' ');
            QString viite = QStringLiteral("13");
            for (const QString& tietue : {fe_Viivakoodi4Numeroina(numero, viite, 1, {}),
                                          fe_Viivakoodi5(numero, viite, 1, {}, 2)}) {
                // The record must be empty exactly when the vectors list the number as invalid, so
                // both wrongly refused and wrongly accepted IBANs fail.
                EXPECT_EQ(tietue.isEmpty(), !lohko.listsValidNumbers()) << numero.toStdString();
                if (!tietue.isEmpty()) {
                    EXPECT_EQ(tietue.mid(1, 16), ilman.mid(2)) << numero.toStdString();
                }
            }
        }
    }
    for (const QString& rf : viitteet.front().numbers) {
        QString viite = rf;
        const QString runko = QString(rf).remove(u' ').mid(2);
        const QString kentta = fe_Viivakoodi5(QStringLiteral("FI2112345600000785"), viite, 1, {}, 2).mid(25, 23);
        static const QRegularExpression numerot(QStringLiteral("^\\d+$"));
        // The check digits stay in front and zeros fill the gap up to 21 places. 8512345672 has 8
        // digits after the 85, so it gets 13 zeros between them.
        const QString odotettu = numerot.match(runko).hasMatch()
            ? runko.left(2) + QString(21 - (runko.size() - 2), u'0') + runko.mid(2)
            : QString(23, u'0');
        EXPECT_EQ(kentta, odotettu) << rf.toStdString();
    }
}

TEST_F(Viivakoodit, BarsLandWhereAndAsLargeAsAsked)
{
    const QString moduulit = QStringLiteral("1101");
    // Zeros ask for the default place and size, and the routine hands back the values it used
    // through the same variables.
    float x = 0, y = 0, korkeus = 0, leveys = 0;
    se_PiirraViivakoodi(moduulit, x, y, korkeus, leveys);
    EXPECT_EQ(std::tuple(x, y, korkeus, leveys), std::tuple(5.0f, 25.0f, 1.1f, 10.0f));
    ASSERT_EQ(printers.jobs.size(), 1);
    EXPECT_EQ(printers.jobs[0].end, print::RecordedJob::Ended);
    const auto& merkit = printers.jobs[0].pages[0].ops;
    // One mark is recorded for each 1 in "1101", so adjoining bars are not merged. A width of 10
    // over four modules makes each 2.5 wide, which puts the last bar between 12.5 and 15.
    ASSERT_EQ(merkit.size(), 3);
    EXPECT_NEAR(merkit[2].x, 5 + 3 * 2.5, 1e-6);
    EXPECT_NEAR(merkit[2].x2, 5 + 4 * 2.5, 1e-6);
    EXPECT_NEAR(merkit[2].y2, 26.1, 1e-6);

    print::Printer& tulostin = print::current();
    // Settings chosen to differ from what the drawing is likely to use, so that the checks after
    // the call show whether they were put back.
    tulostin.setScaleMode(print::vbInches);
    tulostin.setFontTransparent(true);
    tulostin.setDrawWidth(3);
    se_PiirraViivakoodiPalauttaen(moduulit, x, y, korkeus, leveys);
    EXPECT_EQ(tulostin.scaleMode(), print::vbInches);
    EXPECT_TRUE(tulostin.fontTransparent());
    EXPECT_EQ(tulostin.drawWidth(), 3);
    // This variant leaves the print job open for its caller, unlike the first call, whose job was
    // already ended. The test therefore ends it itself.
    EXPECT_TRUE(tulostin.printing());
    tulostin.endDoc();

    float px = 0, py = 0, pkorkeus = 0;
    se_PiirraPankkiviivakoodi(moduulit, px, py, pkorkeus);
    EXPECT_EQ(std::tuple(px, py, pkorkeus), std::tuple(5.0f, 25.0f, 259.0f));  // 600 dots per inch
    const auto viivat = printers.jobs.back().pages[0].lines();
    ASSERT_EQ(viivat.size(), 3);
    // A module is 7 printer dots wide, about 0.03 cm at this resolution. Whole dots keep all
    // modules equally wide; the height of 259 dots comes to about 1.1 cm.
    const double moduuli = 7 * 2.54 / 600;
    EXPECT_NEAR(viivat[0].x, 5, 1e-6);
    EXPECT_NEAR(viivat[2].x, 5 + 3 * moduuli, 1e-6);
    EXPECT_NEAR(viivat[2].y2 - viivat[2].y, 259 * 2.54 / 600, 1e-6);
}

// The printed code read back by a barcode reader from a 300 dpi image of the PDF page.
TEST_F(Viivakoodit, PrintedBankBarcodesScanAsTheirDigits)
{
    const QString lukija = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    const QString muunnin = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (lukija.isEmpty() || muunnin.isEmpty()) GTEST_SKIP() << "zbarimg (zbar-tools) or pdftoppm (poppler-utils) missing";
    // The recorder is removed because the scan needs a real PDF file, and the printer question is
    // answered in code so that nothing waits for a user.
    print::setSystem(nullptr);
    print::setPrinterQuestion([] { return print::makeCurrent(print::pdfPrinterName()); });
    ASSERT_TRUE(print::makeCurrent(print::pdfPrinterName()));
    QString viite = QStringLiteral("868516259619897");
    const QString iban = QStringLiteral("FI2112345600000785");
    const struct {
        const char* nimi;
        QString numerot;
        QString fontti;
        // Selects the drawing routine, so that the one sized by width and the one sized in dots
        // are both scanned.
        bool pikseleina;
    } koodit[] = {
        {"v4", fe_Viivakoodi4Numeroina(iban, viite, 4883.15, QStringLiteral("12.6.2010")),
         fe_Viivakoodi4(iban, viite, 4883.15, QStringLiteral("12.6.2010")), false},
        {"v5", fe_Viivakoodi5(iban, viite, 4883.15, QStringLiteral("12.6.2010"), 2),
         fe_Viivakoodi5(iban, viite, 4883.15, QStringLiteral("12.6.2010"), 0), true},
    };
    for (const auto& k : koodit) {
        const QString polku = rootPath(QString::fromLatin1(k.nimi));
        // The answer is given without an extension, and the PDF is looked for under the same name
        // with .pdf added. It must be queued before the drawing starts.
        prompts.answerFile(polku);
        float x = 0, y = 0, korkeus = 0, leveys = 0;
        if (k.pikseleina) {
            se_PiirraPankkiviivakoodi(fe_Code128Moduulit(k.fontti), x, y, korkeus);
        } else {
            se_PiirraViivakoodi(fe_Code128Moduulit(k.fontti), x, y, korkeus, leveys);
        }
        ASSERT_TRUE(QFile::exists(polku + QStringLiteral(".pdf"))) << k.nimi;
        ASSERT_EQ(QProcess::execute(muunnin, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"),
                                              polku + QStringLiteral(".pdf"), polku}),
                  0);
        QProcess luku;
        // pdftoppm adds the page number to the name, hence -1.png. --raw leaves out the symbology
        // prefix, so after trimming the line end the output can be compared with the digits alone.
        luku.start(lukija, {QStringLiteral("--raw"), QStringLiteral("-q"), polku + QStringLiteral("-1.png")});
        ASSERT_TRUE(luku.waitForFinished(60000));
        EXPECT_EQ(QString::fromLatin1(luku.readAllStandardOutput()).trimmed(), k.numerot) << k.nimi;
    }
}

}  // namespace
