#pragma once
// A company with a seller register in a temporary data root, and register files of other
// layouts and contents.
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "register/koastuote.h"
#include "shell/globals.h"
#include "support/testenv.h"

#include <QDir>

class KortistoTesti : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        kansio = openCompany(QStringLiteral("firma"));
        gJuurenPolku = QDir::toNativeSeparators(root.path() + QLatin1Char('/'));
        gTyovaihe = QStringLiteral("mk");
        AsetaSanat();
    }

    QString companyFile(const QString& name) const { return kansio + name; }

    // A register file at the path with the first `fields` seller fields in "Myyjät" and the rows,
    // each a list of (field, value) pairs.
    static void registerFile(const QString& path, int fields, const QList<QList<QPair<QString, QString>>>& rows = {})
    {
        jet::Database kanta = jet::Database::create(path);
        kanta.createTable(QStringLiteral("Myyjät"), myyjienKentat().mid(0, fields));
        addRows(kanta, QStringLiteral("Myyjät"), rows);
    }

    static void addRows(jet::Database& kanta, const QString& table, const QList<QList<QPair<QString, QString>>>& rows)
    {
        const auto rs = kanta.openRecordset(table, jet::RecordsetType::Table);
        for (const auto& row : rows) {
            rs->addNew();
            for (const auto& [field, value] : row) rs->setValue(field, value);
            rs->update();
        }
    }

    static QStringList fieldNames(const QString& path, const QString& table)
    {
        QStringList names;
        const jet::Database kanta = jet::Database::open(path, jet::OpenMode::ReadOnly);
        for (const jet::FieldDef& field : kanta.fields(table)) names << field.name;
        return names;
    }

    static QStringList tables(const QString& path)
    {
        QStringList names = jet::Database::open(path, jet::OpenMode::ReadOnly).tableNames();
        names.sort();
        return names;
    }

    static QStringList sellerFieldNames(int count = 37)
    {
        QStringList names;
        for (const jet::FieldDef& field : myyjienKentat().mid(0, count)) names << field.name;
        return names;
    }

    QString kansio;
};
