#include "register/frmrajaus.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "core/otsikko_ikkunat.h"
#include "platform/jet/recordset.h"
#include "platform/ui/window_helpers.h"
#include "register/frmrajattu.h"
#include "register/kortistovalikot_ikkunat.h"
#include "register/osakortisto.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

frmRajaus::frmRajaus(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmRajaus"));
    ui::setCaption(this, QStringLiteral("Valitse osajoukko"));
    lstKentta_ = ui::control<QComboBox>(this, QStringLiteral("lstKentta"));
    if (gKortistoRs)
        for (const jet::FieldDef& kentta : gKortistoRs->fields()) lstKentta_->addItem(kentta.name);
    lstOperaattori_ = ui::control<QComboBox>(this, QStringLiteral("lstOperaattori"));
    lstOperaattori_->addItems(rajausOperaattorit());
    txtEhto_ = ui::control<QLineEdit>(this, QStringLiteral("txtEhto"));

    auto* Toiminta = liitaTaiAinoa(this, QStringLiteral("fraToiminta"), QStringLiteral("Toiminta"), optLiita_);

    auto* ehto = new QHBoxLayout;
    ehto->addWidget(lstKentta_, 2);
    ehto->addWidget(lstOperaattori_, 1);
    ehto->addWidget(txtEhto_, 3);

    auto* asettelu = new QVBoxLayout(this);
    asettelu->addLayout(ehto);
    const QStringList vinkit{
        QStringLiteral("Esim. Paikka >= 20000"),
        QStringLiteral("Vinkki: LIKE-operaattorin kanssa käytetään tähtiä * ja/tai kysymysmerkkejä ?"),
        QStringLiteral("*:n paikalla voi olla mitä tahansa tekstiä"),
        QStringLiteral("?:paikalla voi olla yksi kirjain tai numero"),
        QStringLiteral("Esim. J?ha* löytää Juhan, Juhanin ja Johanneksen")};
    for (int i = 0; i < vinkit.size(); ++i)
        asettelu->addWidget(ui::control<QLabel>(this, QStringLiteral("lblVinkki%1").arg(i + 1), vinkit[i]));
    asettelu->addWidget(Toiminta);
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmRajaus::cmdOK_Click);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    se_DebugOtsikko(this);
}

void frmRajaus::nayta()
{
    frmRajaus rajaus(QApplication::activeWindow());
    rajaus.exec();
}

void frmRajaus::cmdOK_Click()
{
    const int kentta = lstKentta_->currentIndex();
    const QString operaattori = lstOperaattori_->currentText();
    const QString arvo = txtEhto_->text();
    const bool liita = optLiita_->isChecked();
    accept();
    trapped(0, "frmRajaus", "cmdOK_Click", [&] {
        if (kentta < 0) return;
        RajausSQL(rajausehto(gKortistoRs->field(kentta), operaattori, arvo), liita);
        if (frmRajattu* rajattu = frmRajattu::ladattu()) rajattu->paivita();
    });
}
