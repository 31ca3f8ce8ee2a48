#include "ledger/frmmaksutili.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/numbers.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int tileja = 10;

QString asetus(const char* avain, int i)
{
    return gPT(QLatin1String(avain) + u'(' + QString::number(i) + u')').trimmed();
}

QString kohta(const QString& aineisto, int i)
{
    const QString kp = asetus("txtKpTili", i);
    const QString pankki = asetus("txtPankki", i);
    const QString tilinumero = asetus("txtTilinumero", i);
    const QString iban = asetus("txtIBAN", i);
    const QString alku = kp + QStringLiteral(" : ") + pankki + u' ';
    if (kp.isEmpty()) return {};
    if (aineisto == QLatin1String("LMP"))
        return pankki.isEmpty() || tilinumero.isEmpty() ? QString() : alku + tilinumero;
    if (aineisto == QLatin1String("SEPA")) return iban.isEmpty() ? QString() : alku + iban;
    return alku + tilinumero + QStringLiteral(" : ") + iban;
}

}  // namespace

frmMaksutili::frmMaksutili(const QString& otsikko, QWidget* parent)
    : QDialog(parent), lstMaksutili_(ui::control<QComboBox>(this, QStringLiteral("lstMaksutili")))
{
    setObjectName(QStringLiteral("frmMaksutili"));
    ui::setCaption(this, otsikko);
    lstMaksutili_->setMinimumWidth(360);
    const auto [cmdOK, cmdPeruuta] = ui::okCancelButtons(this, &frmMaksutili::cmdOK_Click);
    auto* asettelu = new QVBoxLayout(this);
    asettelu->addWidget(ui::control<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Valitse maksutili")));
    asettelu->addWidget(lstMaksutili_);
    asettelu->addLayout(ui::buttonRow({cmdOK, cmdPeruuta}));
    AlustaLstMaksutili();
}

bool frmMaksutili::kysy(const QString& otsikko)
{
    frmMaksutili ikkuna(otsikko);
    ikkuna.exec();
    return !gPeruttu;
}

QStringList frmMaksutili::vaihtoehdot(const QString& aineisto)
{
    QStringList kohdat{QString()};
    for (int i = 0; i < tileja; ++i)
        if (const QString teksti = kohta(aineisto, i); !teksti.isEmpty()) kohdat << teksti;
    return kohdat;
}

QString frmMaksutili::tiliKohdasta(const QString& kohta)
{
    const QString tili = vb::CStr(vb::Val(kohta)).remove(u' ');
    return tili == QLatin1String("0") ? QStringLiteral("****") : tili;
}

void frmMaksutili::AlustaLstMaksutili()
{
    const QStringList kohdat = vaihtoehdot(gMaksuaineisto);
    lstMaksutili_->addItems(kohdat);
    lstMaksutili_->setCurrentIndex(kohdat.size() < 2 ? 0 : 1);
    if (gMaksutili.isEmpty()) return;
    for (int i = 0; i < kohdat.size(); ++i) {
        if (kohdat[i].startsWith(gMaksutili)) {
            lstMaksutili_->setCurrentIndex(i);
            return;
        }
    }
}

void frmMaksutili::cmdOK_Click()
{
    gPeruttu = false;
    gMaksutili = tiliKohdasta(lstMaksutili_->currentText());
    accept();
}

void frmMaksutili::reject()
{
    gPeruttu = true;
    QDialog::reject();
}
