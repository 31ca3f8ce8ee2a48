#include "reports/frmjakso.h"

#include "core/errortrap.h"
#include "core/globals.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/datetime.h"

#include <QLineEdit>

Raporttijakso::Raporttijakso(const QString& nimi, const QString& otsikko)
    : Jaksokysely(nimi, otsikko, QString()), txtOtsikko_(ui::control<QLineEdit>(this, QStringLiteral("txtOtsikko")))
{
    txtOtsikko_->setMinimumWidth(ui::twipsToPixels(4500));
    seuraa(txtAlku(), 5004, "txtAlku_Change");
    seuraa(txtLoppu(), 5005, "txtLoppu_Change");
}

void Raporttijakso::jaksoriveille()
{
    jaksorivit(QStringLiteral("pää&ttyen päivään"), QStringLiteral("esim. 1.5.2023"), QStringLiteral("esim. 31.5.2023"));
}

void Raporttijakso::otsikkorivi()
{
    rivi(QStringLiteral("lblOtsikko"), QStringLiteral("Ot&sikko"), txtOtsikko_);
}

void Raporttijakso::seuraa(QLineEdit* kentta, int paikka, const char* kasittelija)
{
    connect(kentta, &QLineEdit::textChanged, this, [=, this] { rakennaOtsikko(paikka, kasittelija); });
}

QString Raporttijakso::rakennettuOtsikko() const
{
    return ui::caption(this) + u' ' + txtAlku()->text() + QStringLiteral(" - ") + txtLoppu()->text();
}

void Raporttijakso::rakennaOtsikko(int paikka, const char* kasittelija)
{
    const QByteArray lomake = objectName().toUtf8();
    trapped(paikka, lomake.constData(), kasittelija, [this] { txtOtsikko_->setText(rakennettuOtsikko()); });
}

void Raporttijakso::hyvaksytty()
{
    gJaksonAlku = vb::CDate(txtAlku()->text()).date();
    gJaksonLoppu = vb::CDate(txtLoppu()->text()).date();
    gOtsikko = txtOtsikko_->text();
}

void Raporttijakso::showEvent(QShowEvent* tapahtuma)
{
    Jaksokysely::showEvent(tapahtuma);
    rakennaOtsikko(5003, "Form_Paint");
}

frmJakso::frmJakso() : Raporttijakso(QStringLiteral("frmJakso"), QString())
{
    jaksoriveille();
    otsikkorivi();
    kokoa();
}
