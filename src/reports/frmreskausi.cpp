/*
 * Asks for the period, the sellers and the output of the ledger period report and starts it. nayta
 * loads the window, runs it modally and unloads it; the constructor sets default choices and then
 * reads the stored ones over them. cmdOK_Click stores the form, has paivaKelpaa check both dates
 * and calls the report for all sellers or for one. A refused date leaves the dialog open.
 */
#include "reports/frmreskausi.h"

#include "core/asetukset.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "platform/ui/prompt.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/datetime.h"
#include "reports/reskontrankausituloste.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

frmResKausi::frmResKausi()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      txtAlku_(ui::control<QLineEdit>(this, QStringLiteral("txtAlku"))),
      txtLoppu_(ui::control<QLineEdit>(this, QStringLiteral("txtLoppu"))),
      optKaikkiMyyjat_(ui::control<QRadioButton>(this, QStringLiteral("optKaikkiMyyjat"), QStringLiteral("&Kaikki"))),
      optYksiMyyja_(ui::control<QRadioButton>(this, QStringLiteral("optYksiMyyja"),
                                              QStringLiteral("&Yksi, myyjänumero = "))),
      txtAsno_(ui::control<QLineEdit>(this, QStringLiteral("txtAsno"))),
      optPaperille_(ui::control<QRadioButton>(this, QStringLiteral("optPaperille"), QStringLiteral("&Paperille"))),
      optLeikepoydalle_(
          ui::control<QRadioButton>(this, QStringLiteral("optLeikepoydalle"), QStringLiteral("&Leikepöydälle"))),
      optRuudulle_(ui::control<QRadioButton>(this, QStringLiteral("optRuudulle"), QStringLiteral("&Ruudulle")))
{
    setObjectName(QStringLiteral("frmResKausi"));
    ui::setCaption(this, QStringLiteral("Reskontran kausituloste"));
    se_DebugOtsikko(this);
    auto* paivat = new QFormLayout;
    paivat->addRow(ui::control<QLabel>(this, QStringLiteral("lblAlku"), QStringLiteral("Alkupäivä")), txtAlku_);
    paivat->addRow(ui::control<QLabel>(this, QStringLiteral("lblLoppu"), QStringLiteral("Loppupäivä")), txtLoppu_);
    // The button and its number box share a row, so they go into a widget of their own that the
    // frame can hold as one entry.
    auto* yksi = new QWidget(this);
    auto* yksiRivi = new QHBoxLayout(yksi);
    yksiRivi->setContentsMargins(0, 0, 0, 0);
    yksiRivi->addWidget(optYksiMyyja_);
    yksiRivi->addWidget(txtAsno_);
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmResKausi::cmdOK_Click);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addLayout(paivat);
    asettelu->addWidget(
        ui::framedColumn(this, QStringLiteral("fraAsiakkaat"), QStringLiteral("Asiakkaat"), {optKaikkiMyyjat_, yksi}));
    asettelu->addWidget(ui::framedColumn(this, QStringLiteral("fraTulostetaan"), QStringLiteral("Tulostetaan"),
                                         {optPaperille_, optLeikepoydalle_, optRuudulle_}));
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    asettelu->setSizeConstraint(QLayout::SetFixedSize);
    optKaikkiMyyjat_->setChecked(true);
    optPaperille_->setChecked(true);
    // Read last, after the default checks, which would otherwise replace the stored choices.
    se_LueLomakkeenOletukset(tiedosto(), this);
}

void frmResKausi::nayta()
{
    frmResKausi* kysely = lataa();
    kysely->exec();
    // After this the pointer from lataa must not be used.
    pura();
}

QString frmResKausi::tiedosto() const
{
    return gYrityksenHakemisto + QStringLiteral("reskausi.oma");
}

bool frmResKausi::paivaKelpaa(QLineEdit* kentta, const QString& viesti)
{
    if (vb::IsDate(kentta->text())) return true;
    // Today's date follows the message as a sample of the form wanted, which is why the messages
    // end in a space.
    ui::MsgBox(viesti + vb::dateText(QDateTime(vb::Date(), QTime())));
    ui::focusToReplace(kentta);
    return false;
}

QString frmResKausi::tapa() const
{
    if (optPaperille_->isChecked()) return QStringLiteral("paperi");
    if (optLeikepoydalle_->isChecked()) return QStringLiteral("leike");
    return QStringLiteral("ruutu");
}

void frmResKausi::cmdOK_Click()
{
    trapped(8758, "frmResKausi", "cmdOK_Click", [this] {
        // Stored before the dates are checked, so even a refused entry is kept for the next time.
        se_TallennaLomakkeenOletukset(tiedosto(), this);
        // Returning here skips accept, so the dialog stays up with the refused date ready to be
        // typed over.
        if (!paivaKelpaa(txtAlku_, QStringLiteral("Syötä alkupäivä muodossa "))) return;
        if (!paivaKelpaa(txtLoppu_, QStringLiteral("Syötä loppupäivä muodossa "))) return;
        const QString tulostus = tapa();
        // Out of the way before the report opens on the screen; the boxes can still be read below,
        // as hiding does not destroy them.
        if (tulostus == u"ruutu") hide();
        if (optKaikkiMyyjat_->isChecked())
            reka_KaikistaAsiakkaista(txtAlku_->text(), txtLoppu_->text(), tulostus);
        else
            reka_YhdestaAsiakkaasta(txtAsno_->text(), txtAlku_->text(), txtLoppu_->text(), tulostus);
        accept();
    });
}
