#include "support/testenv.h"

#include "shell/globals.h"
#include "platform/vb/error.h"
#include "platform/os/environment.h"

#include <QDir>
#include <QFile>

void TestEnv::SetUp()
{
    ASSERT_TRUE(root.isValid());
    resetGlobals();
    vb::Err().clear();
    gJuurenPolku = QDir::toNativeSeparators(root.path() + QLatin1Char('/'));
    os::setDriveRoot(root.path());
}

void TestEnv::TearDown()
{
    os::setDriveRoot({});
    resetGlobals();
}

QString TestEnv::rootPath(const QString& relative) const
{
    return root.filePath(relative);
}

QString TestEnv::openCompany(const QString& folder)
{
    QDir(root.path()).mkpath(folder);
    gYrityksenHakemisto = QDir::toNativeSeparators(root.filePath(folder) + QLatin1Char('/'));
    return gYrityksenHakemisto;
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

QString corpusPath(const QString& relative)
{
    const QString path = QStringLiteral(CORPUS_DIR "/") + relative;
    return QFileInfo::exists(path) ? path : QString();
}
