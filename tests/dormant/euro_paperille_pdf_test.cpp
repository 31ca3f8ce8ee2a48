// The printers on a real page: a PDF file through the operating system's print-to-file printer.
#include "dormant/euro_paperille.h"

#include "common/zorivuduru2.h"
#include "dormant/paperille_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

using namespace paperille;

// Adds two helpers around the poppler command-line tools to the shared printing fixture: one reads
// a finished PDF back as text, the other turns it into pictures.
class PdfTulosteet : public Paperille {
protected:
    // The text of a PDF file as pdftotext lays it out, blanks simplified.
    static QString pdfTeksti(const QString& pdfToText, const QString& polku)
    {
        QProcess teksti;
        // The last "-" sends the text to standard output. Since simplified() turns every run of
        // blanks and line breaks into one space, an expected string may span neighbouring cells
        // but must itself use single spaces.
        teksti.start(pdfToText, {QStringLiteral("-layout"), polku, QStringLiteral("-")});
        EXPECT_TRUE(teksti.waitForFinished());
        return QString::fromUtf8(teksti.readAllStandardOutput()).simplified();
    }
    // The pages as PNG images beside the given prefix, for looking at them; only on request.
    static void kuviksi(const QString& polku, const QString& nimi)
    {
        // The variable names the directory for the pictures. The result of pdftoppm is not
        // checked, so a missing tool does not fail the test.
        const QString kansio = qEnvironmentVariable("DORMANT_PDF_KUVA");
        if (kansio.isEmpty()) return;
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"),
                                                       QStringLiteral("60"), polku, kansio + u'/' + nimi});
    }
};

// Prints four documents from one table first and reads them all back at the end. Without pdftotext
// the test is skipped, because it could not look inside the files.
TEST_F(PdfTulosteet, TablesAndAGridOfAHundredAndFiftyRows)
{
    const QString pdfToText = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdfToText.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
    // A fixed printing date keeps the expected text the same on whatever day the test runs. It is
    // stored under both the root and the company directory.
    asetus(gJuurenPolku + QStringLiteral("tulpvm.oma"), QStringLiteral("optKylla"), QStringLiteral("True"));
    asetus(gJuurenPolku + QStringLiteral("tulpvm.oma"), QStringLiteral("txtTulostuspaiva"), QStringLiteral("12.3.2025"));
    asetus(gJuurenPolku + QStringLiteral("tulraha.oma"), QStringLiteral("optKylla"), QStringLiteral("True"));
    asetus(gYrityksenHakemisto + QStringLiteral("tulpvm.oma"), QStringLiteral("txtTulostuspaiva"),
           QStringLiteral("12.3.2025"));
    QStringList rivit;
    // Every 25th row is a separator with NULL number, date and amount. Row 150 is one of them,
    // which makes "Åke Öhman 149" the last name. The date literal has the month first, and i % 28
    // + 1 stays between 1 and 28, so each date exists in March.
    for (int i = 1; i <= 150; ++i)
        rivit.append(i % 25 == 0 ? QStringLiteral("NULL, '----------', NULL, NULL")
                                 : QStringLiteral("%1, 'Åke Öhman %1', #3/%2/2025#, %3")
                                       .arg(i)
                                       .arg(i % 28 + 1)
                                       .arg(i * 12.5));
    // The queries further down read this table by the name Taulu1, so it has to stay the first one
    // made in the test.
    auto rs = taulu(QStringLiteral("Nro LONG, Nimi TEXT(40), Pvm DATETIME, Summa DOUBLE"), rivit);
    const QString otsikot = QStringLiteral("Nro;Nimi;Päivä;Summa mk");
    // Not const, because the printers take the width and format lists by reference and can fill
    // them in.
    QString leveydet = QStringLiteral("1.5;6;3;3");
    QString muodot = QStringLiteral("0;v;v;0.00");

    // Replaces the recording printers with the operating system's own; the question set next picks
    // the PDF printer without showing a dialog.
    print::setSystem(nullptr);
    print::setPrinterQuestion([] { return print::makeCurrent(print::pdfPrinterName()); });
    // Queues the path for the next print job and returns the name to look for. The answer has no
    // extension, and the finished file is expected with ".pdf". Call it before the job starts.
    const auto tiedosto = [&](const QString& nimi) {
        const QString polku = rootPath(nimi);
        prompts.answerFile(polku);
        return polku + QStringLiteral(".pdf");
    };

    const QString perus = tiedosto(QStringLiteral("perus"));
    dormant::se_RsPaperillePerus(*rs, QStringLiteral("Perusluettelo"), QStringLiteral("Maaliskuu 2025"), QString(),
                                 QString(), QStringLiteral("Tarkastettu"), QString(), otsikot, leveydet, muodot,
                                 QString(), 0, QString());
    const QString ryhmat = tiedosto(QStringLiteral("ryhmat"));
    dormant::se_RsPaperilleQnpEriPvk(*rs, QStringLiteral("Ryhmät"), QString(), QString(), QString(), QString(),
                                     QString(), otsikot, leveydet, muodot, QString(), 0, QString());

    // Two tables in one job of the caller's.
    const QString tyohon = tiedosto(QStringLiteral("tyohon"));
    // Here the test owns the job: it starts it, sets centimetres, lets two routines draw into it
    // and ends it with endDoc(). The routines themselves leave the job open, so both tables land
    // in one file.
    ASSERT_TRUE(fe_AloitaTulostus());
    print::Printer& p = print::current();
    p.setScaleMode(print::vbCentimeters);
    dormant::se_RsPaperilleEiEnddoc(*rs, QStringLiteral("Ensimmäinen taulukko"), QStringLiteral("Kaikki rivit"),
                                    QString(), otsikot, leveydet, muodot, QString(), 0, QString(), 2);
    p.printLine();
    p.printLine();
    auto lyhyt = kanta.openRecordset(QStringLiteral("SELECT * FROM Taulu1 WHERE Nro <= 8"));
    dormant::se_RsPaperilleEiEnddocQek(*lyhyt, QStringLiteral("Toinen taulukko"), QString(), QString(), otsikot,
                                       leveydet, muodot, QString(), 0, QString());
    p.endDoc();

    // A grid of one and a half pages.
    const QString ruudukko = tiedosto(QStringLiteral("ruudukko"));
    ASSERT_TRUE(fe_AloitaTulostus());
    print::current().setScaleMode(print::vbCentimeters);
    // Separator rows have NULL in Nro and fail the comparison, so rows 25, 50 and 75 drop out.
    // That leaves 72 rows, the last of them number 74, which is looked for below.
    auto puolitoista = kanta.openRecordset(QStringLiteral("SELECT Nro, Nimi, Summa FROM Taulu1 WHERE Nro <= 75"));
    QString ruutuleveydet = QStringLiteral("1.5;7;3");
    QString ruutumuodot = QStringLiteral("0;v;0.00");
    dormant::se_RsPaperillePatkaIsTod(*puolitoista, QStringLiteral("Ruudukko"), QStringLiteral("Maaliskuu 2025"),
                                      QString(), QStringLiteral("Nro;Nimi;Summa"), ruutuleveydet, ruutumuodot, 0, 0,
                                      QString(), QStringLiteral("Ruudukko, jatkoa"));
    print::current().endDoc();

    // The printers trap their own errors, so a failure would show up here and not as an exception.
    EXPECT_TRUE(prompts.problems.isEmpty());
    // "Summa €" comes from the title "Summa mk", changed for a euro company. The "Sivu 2" entries
    // prove that each document ran on to a second page.
    const struct {
        QString polku;
        QStringList tekstit;
    } tiedostot[] = {
        {perus,
         {QStringLiteral("Tulostettu 12.3.2025"), QStringLiteral("Perusluettelo"), QStringLiteral("Testiyhtiö Oy"),
          QStringLiteral("Summa €"), QStringLiteral("Åke Öhman 149"), QStringLiteral("Tarkastettu"),
          QStringLiteral("Sivu 2")}},
        {ryhmat, {QStringLiteral("Ryhmät"), QStringLiteral("Åke Öhman 101"), QStringLiteral("Sivu 2")}},
        {tyohon,
         {QStringLiteral("Rahayksikkö = euro"), QStringLiteral("Ensimmäinen taulukko"), QStringLiteral("Toinen taulukko"),
          QStringLiteral("Sivu 2")}},
        {ruudukko,
         {QStringLiteral("Ruudukko"), QStringLiteral("jatkuu..."), QStringLiteral("Ruudukko, jatkoa"),
          QStringLiteral("Sivu 2"), QStringLiteral("Åke Öhman 74")}},
    };
    for (const auto& t : tiedostot) {
        ASSERT_TRUE(QFile::exists(t.polku)) << t.polku.toStdString();
        const QString sisalto = pdfTeksti(pdfToText, t.polku);
        for (const QString& odotettu : t.tekstit)
            EXPECT_TRUE(sisalto.contains(odotettu)) << odotettu.toStdString() << " in " << t.polku.toStdString();
        // Comes after the text checks, which do not stop the test, so pictures are also made of a
        // document whose text was wrong.
        kuviksi(t.polku, QFileInfo(t.polku).completeBaseName());
    }
}

}  // namespace
