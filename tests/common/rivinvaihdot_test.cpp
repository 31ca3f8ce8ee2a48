#include "common/rivinvaihdot.h"

#include "support/fifo.h"
#include "support/testenv.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class Rivinvaihdot : public TestEnv {
protected:
    QString file(const QByteArray& bytes, const QString& name = QStringLiteral("laskut.xml"))
    {
        const QString path = rootPath(name);
        writeBytes(path, bytes);
        return path;
    }

    // The repaired copy of the bytes.
    QByteArray repaired(const QByteArray& bytes)
    {
        const QString copy = rootPath(QStringLiteral("laskut_rivitetty.xml"));
        EXPECT_TRUE(finv_RivinvaihdotKuntoon(file(bytes), copy));
        EXPECT_TRUE(prompts.problems.isEmpty());
        return readBytes(copy);
    }
};

}  // namespace

TEST_F(Rivinvaihdot, TestFindsALineFeedWithoutCarriageReturnBeforeIt)
{
    const struct {
        QByteArray bytes;
        bool broken;
    } cases[] = {
        {"<a>\r\n<b>\r\n", false},
        {"", false},
        {"<a>\r<b>", false},
        {"<a>\r\n<b>\n", true},
        {"<a>\r\n\n<b>", true},  // the second LF follows an LF, not a CR
        {"\n", true},
        {"<a>\r \n", true},
        // A CR LF or a bare LF across the border of two pieces the file is read in.
        {QByteArray(65535, 'x') + "\r\n", false},
        {QByteArray(65536, 'x') + "\n", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(finv_RivinvaihdotEpakunnossa(file(c.bytes)), c.broken) << c.bytes.toStdString();
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Rivinvaihdot, TestOfAMissingFileIsReportedAndAnswersFalse)
{
    expectProblemReports();
    EXPECT_FALSE(finv_RivinvaihdotEpakunnossa(rootPath(QStringLiteral("puuttuu.xml"))));
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("finv_RivinvaihdotEpakunnossa")));
}

TEST_F(Rivinvaihdot, RepairEndsEveryLineWithCrLfAndEveryInvoiceOnItsOwnLine)
{
    const struct {
        QByteArray source;
        QByteArray copy;
    } cases[] = {
        {"<a>\n<b>", "<a>\r\n<b>\r\n"},
        // Every CR and every LF ends a line, and a source ending in a line end gets an empty
        // last line.
        {"<a>\r\n<b>\r\n", "<a>\r\n\r\n<b>\r\n\r\n\r\n"},
        {"", "\r\n"},
        {"<Finvoice>x</Finvoice><Finvoice>y</Finvoice>", "<Finvoice>x</Finvoice>\r\n<Finvoice>y</Finvoice>\r\n\r\n"},
        {"<Finvoice>x</Finvoice ><Finvoice>", "<Finvoice>x</Finvoice ><Finvoice>\r\n"},
        {"</finvoice><x>", "</finvoice><x>\r\n"},
        // Bytes other than line ends travel unchanged, whatever character set they are in.
        {QByteArray("\xe4\xc3\xa4\x00\xff\n", 6), QByteArray("\xe4\xc3\xa4\x00\xff\r\n\r\n", 9)},
    };
    for (const auto& c : cases) EXPECT_EQ(repaired(c.source), c.copy) << c.source.toStdString();
}

TEST_F(Rivinvaihdot, RepairReplacesAnOlderCopyWhole)
{
    const QString copy = file("vanha kopio, pidempi kuin uusi\r\n", QStringLiteral("kopio.xml"));
    ASSERT_TRUE(finv_RivinvaihdotKuntoon(file("<a>"), copy));
    EXPECT_EQ(readBytes(copy), QByteArray("<a>\r\n"));
}

TEST_F(Rivinvaihdot, RepairFailureIsReportedWithTheStepAndLeavesNoCopy)
{
    expectProblemReports();
    const QString copy = rootPath(QStringLiteral("laskut_rivitetty.xml"));
    EXPECT_FALSE(finv_RivinvaihdotKuntoon(rootPath(QStringLiteral("puuttuu.xml")), copy));
    EXPECT_FALSE(finv_RivinvaihdotKuntoon(file("<a>\n"), rootPath(QStringLiteral("eiole/kopio.xml"))));

    ASSERT_EQ(prompts.problems.size(), 2);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("finv_RivinvaihdotKuntoon, paikka = 1")));
    EXPECT_TRUE(prompts.problems[1].message.contains(QStringLiteral("finv_RivinvaihdotKuntoon, paikka = 2")));
    EXPECT_FALSE(QFile::exists(copy));
}

// A named pipe in place of the delivery is reported by both readers at once, without waiting for
// a writer, and no copy is made of it.
TEST_F(Rivinvaihdot, APipeIsReportedWithoutWaitingForAWriter)
{
    expectProblemReports();
    const QString putki = rootPath(QStringLiteral("putki.xml"));
    const Fifo fifo(putki);
    const QString copy = rootPath(QStringLiteral("putki_rivitetty.xml"));
    EXPECT_FALSE(finv_RivinvaihdotEpakunnossa(putki));
    EXPECT_FALSE(finv_RivinvaihdotKuntoon(putki, copy));
    ASSERT_EQ(prompts.problems.size(), 2);
    for (const auto& problem : prompts.problems) EXPECT_TRUE(problem.message.contains(QStringLiteral("(virhe 75)")));
    EXPECT_TRUE(prompts.problems[1].message.contains(QStringLiteral("finv_RivinvaihdotKuntoon, paikka = 1")));
    EXPECT_FALSE(QFile::exists(copy));
}

TEST_F(Rivinvaihdot, CopyNameHasTheMarkBeforeTheExtension)
{
    EXPECT_EQ(rivitetynKopionNimi(QStringLiteral("c:\\sisaan\\invoices.xml")),
              QStringLiteral("c:\\sisaan\\invoices_rivitetty.xml"));
}
