#pragma once
// A company with a seller register in a temporary data root, and register files of other
// layouts and contents.
#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "register/koastuote.h"
#include "register/kotiedosto.h"
#include "support/modal.h"
#include "support/testenv.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// The table choosers as the user meets them: what each shows is recorded, then the table is
// chosen with OK (or by a double-click), or the chooser is cancelled when table is empty.
class TableChoosers {
public:
    struct Shown {
        QString name;
        QString caption;
        QString label;
        QStringList tables;
        QString selected;
    };

    void answer(const QString& table, bool doubleClick = false)
    {
        modal::answer([this, table, doubleClick](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstTaulut"));
            Shown seen{dialog.objectName(),
                       dialog.windowTitle(),
                       dialog.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                       {},
                       list->currentItem() ? list->currentItem()->text() : QString()};
            for (int i = 0; i < list->count(); ++i) seen.tables << list->item(i)->text();
            shown << seen;
            if (table.isEmpty()) {
                QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdPeruuta")), Qt::LeftButton);
            } else {
                const auto items = list->findItems(table, Qt::MatchExactly);
                if (!items.isEmpty()) list->setCurrentItem(items.first());
                if (doubleClick)
                    Q_EMIT list->itemDoubleClicked(list->currentItem());
                else
                    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
            }
        });
    }

    qsizetype size() const { return shown.size(); }
    bool isEmpty() const { return shown.isEmpty(); }
    const Shown& operator[](qsizetype i) const { return shown[i]; }

    QList<Shown> shown;
};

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

// The register windows' frame area and the table choosers, driven as the user would.
class KortistoIkkunaTesti : public KortistoTesti {
protected:
    void SetUp() override
    {
        KortistoTesti::SetUp();
        area = new QMdiArea;
        area->resize(900, 600);
        area->show();
        asetaKortistonKehys({[this] { return area.data(); }, [this] { ++quits; }});
    }
    void TearDown() override
    {
        asetaKortistonKehys({});
        delete area.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KortistoTesti::TearDown();
    }

    // A register window stand-in of the given name in the frame area.
    QMdiSubWindow* registerWindow(const QString& name)
    {
        auto* window = new QWidget;
        window->setObjectName(name);
        QMdiSubWindow* sub = area->addSubWindow(window);
        sub->show();
        return sub;
    }

    QStringList windowNames() const
    {
        QStringList names;
        for (QMdiSubWindow* sub : area->subWindowList()) names << sub->widget()->objectName();
        return names;
    }

    void answerChooser(const QString& table, bool doubleClick = false) { choosers.answer(table, doubleClick); }

    // The company's register of sellers numbered 1 to count, named "Myyjä 1" and on, taken into use.
    void openNumberedSellers(int count)
    {
        QList<QList<QPair<QString, QString>>> rows;
        for (int i = 1; i <= count; ++i)
            rows << QList<QPair<QString, QString>>{{"Numero", QString::number(i)},
                                                   {"Nimi", QStringLiteral("Myyjä %1").arg(i)}};
        registerFile(companyFile("myyja.qmk"), 37, rows);
        gKortistoKanta = companyFile("myyja.qmk");
        gKortistoTaulu = "Myyjät";
        OtaKortistoKayttoon(false);
    }

    // The company's register file with the sellers, each a list of (field, value) pairs, taken
    // into use with its windows.
    void openSellerRegister(const QList<QList<QPair<QString, QString>>>& rows)
    {
        registerFile(companyFile("myyja.qmk"), 37, rows);
        jet::Database(jet::Database::open(companyFile("myyja.qmk"))).createTable("zzRajattu", myyjienKentat());
        gKortistoKanta = companyFile("myyja.qmk");
        gKortistoTaulu = "Myyjät";
        OtaKortistoKayttoon(false);
    }

    QPointer<QMdiArea> area;
    TableChoosers choosers;
    int quits = 0;
};
