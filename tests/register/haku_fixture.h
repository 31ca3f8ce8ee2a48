#pragma once
// The search windows over a ledger-like table in the company folder: an identifier, an amount,
// a date and a text, the way the ledger's windows hand their recordsets to the search.
#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/loaded_window.h"
#include "register/frmhaku.h"
#include "register/frmkohakutulos.h"
#include "register/kortisto_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

struct Tapahtuma {
    int tunniste;
    QVariant summa;
    QVariant pvm;
    QVariant selite;
};

class HakuTesti : public KortistoIkkunaTesti {
protected:
    void TearDown() override
    {
        ui::unloadAllWindows();
        KortistoIkkunaTesti::TearDown();
    }

    // The ledger-like table with the rows, open as gKortistoRs under the key.
    std::shared_ptr<jet::Recordset> ledger(const QList<Tapahtuma>& rivit,
                                           const QString& avain = QStringLiteral("avostol"))
    {
        jet::Database kanta = jet::Database::create(companyFile("kirja.mdb"));
        kanta.createTable(QStringLiteral("Tapahtumat"),
                          {{QStringLiteral("Reskontratunniste"), jet::DaoType::Long, 4},
                           {QStringLiteral("Summa"), jet::DaoType::Double, 8},
                           {QStringLiteral("Pvm"), jet::DaoType::Date, 8},
                           {QStringLiteral("Selite"), jet::DaoType::Text, 50}});
        const auto rs = kanta.openRecordset(QStringLiteral("Tapahtumat"), jet::RecordsetType::Dynaset);
        for (const Tapahtuma& t : rivit) {
            rs->addNew();
            rs->setValue(0, t.tunniste);
            rs->setValue(1, t.summa);
            rs->setValue(2, t.pvm);
            rs->setValue(3, t.selite);
            rs->update();
        }
        rs->moveFirst();
        gKortistoRs = rs;
        gHakuKohde = avain;
        return rs;
    }

    // The dialog loaded for the current key, with the field, operator and value chosen.
    frmHaku* dialog(const QString& kentta = {}, const QString& operaattori = {}, const QString& arvo = {})
    {
        frmHaku* haku = frmHaku::lataa();
        if (!kentta.isEmpty()) combo(haku, "lstKentta")->setCurrentText(kentta);
        if (!operaattori.isEmpty()) combo(haku, "lstOperaattori")->setCurrentText(operaattori);
        if (!arvo.isNull()) haku->findChild<QLineEdit*>("txtEhto")->setText(arvo);
        return haku;
    }
    static QComboBox* combo(QWidget* w, const char* name)
    {
        return w->findChild<QComboBox*>(QString::fromLatin1(name));
    }
    static void click(QWidget* w, const QString& name)
    {
        auto* button = w->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
    }

    // The result window's rows, a column's texts one per row; empty when the window is not shown.
    QStringList result(const QString& field) const
    {
        frmKoHakutulos* w = frmKoHakutulos::ladattu();
        if (!w || !w->tulos() || w->tulos()->recordCount() == 0) return {};
        QStringList texts;
        const auto rs = w->tulos()->clone();
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) texts << rs->value(field).toString();
        return texts;
    }

    // Searches with "Näytä tulosjoukko".
    QStringList search(const QString& kentta, const QString& operaattori, const QString& arvo, const QString& listed)
    {
        click(dialog(kentta, operaattori, arvo), QStringLiteral("cmdOK"));
        return result(listed);
    }

    // Chooses the result's row showing the value in the column.
    void choose(int row)
    {
        frmKoHakutulos* w = frmKoHakutulos::ladattu();
        ASSERT_NE(w, nullptr);
        w->grdHakutulos()->setCurrentIndex(w->grdHakutulos()->model()->index(row, 0));
        click(w, QStringLiteral("cmdValitse"));
    }
};
