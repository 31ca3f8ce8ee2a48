#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Runs the data-root step of the run command as the user whose home folder is given.
void prepareDataRoot(const QString& programDir, const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("USERPROFILE"));
    QProcess script;
    script.setProcessEnvironment(environment);
    script.start(QStringLiteral("bash"),
                 {QStringLiteral(SOURCE_DIR "/../scripts/prepare-data-root"), programDir});
    ASSERT_TRUE(script.waitForFinished(30000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
}

}  // namespace

TEST(Ajokomento, EveryUserGetsADataRootWhenMissingAndExistingFilesStayAsTheyAre)
{
    QTemporaryDir temp;
    const QString program = temp.filePath(QStringLiteral("build"));
    const QString first = temp.filePath(QStringLiteral("eka"));
    const QString second = temp.filePath(QStringLiteral("toka"));
    for (const QString& dir : {program, first, second}) QDir().mkpath(dir);

    prepareDataRoot(program, first);
    EXPECT_EQ(readBytes(program + QStringLiteral("/ainehake.oma")), QByteArray("*Ostoreskontra\r\n"));
    EXPECT_EQ(readBytes(first + QStringLiteral("/Ostoreskontra/kvtalma.oma")), QByteArray("7152984370\r\n"));

    // The pointer now stands beside the program; a second user still needs a root of its own.
    writeBytes(first + QStringLiteral("/Ostoreskontra/kvtalma.oma"), "oma asetus\r\n");
    writeBytes(program + QStringLiteral("/ainehake.oma"), "*Muu\r\n");
    prepareDataRoot(program, second);
    prepareDataRoot(program, first);

    EXPECT_EQ(readBytes(second + QStringLiteral("/Ostoreskontra/kvtalma.oma")), QByteArray("7152984370\r\n"));
    EXPECT_EQ(readBytes(first + QStringLiteral("/Ostoreskontra/kvtalma.oma")), QByteArray("oma asetus\r\n"));
    EXPECT_EQ(readBytes(program + QStringLiteral("/ainehake.oma")), QByteArray("*Muu\r\n"));
}
