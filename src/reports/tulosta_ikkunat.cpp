// The ledger reports' entries: each asks its parameters in its dialog or input box, then runs.
#include "common/frmruudulle.h"
#include "core/errortrap.h"
#include "core/globals.h"
#include "ledger/frmavointenjarjestys.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/datetime.h"
#include "register/frmmyyjanavoimet.h"
#include "register/frmostotmyyjalta.h"
#include "reports/frmavperpvmjarj.h"
#include "reports/frmjakso.h"
#include "reports/frmjaksosaaper.h"
#include "reports/frmtavaraostot.h"
#include "reports/tulosta.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The dialog, loaded once and kept, under the report's caption; false when the user cancelled.
template <class Kysely>
bool kysy(const QString& otsikko)
{
    // One kept dialog can serve several reports, so its caption is set before every exec();
    // otherwise the previous report's title would still show. Only the cancel state comes back
    // from here, through gPeruttu. The callers pass no period on to the report routines.
    Kysely* kysely = Kysely::lataa();
    ui::setCaption(kysely, otsikko);
    kysely->exec();
    return !gPeruttu;
}

// Today as text, offered as the default answer in the date questions. An invalid QTime() beside a
// valid date makes QDateTime take midnight, so the text is made from a value without a time of
// day.
QString tanaan()
{
    return vb::dateText(QDateTime(vb::Date(), QTime()));
}

// The field is found by its Qt object name and used without a null test, so the window must own a
// QLineEdit of exactly that name. Renaming the field in the dialog still compiles and fails only
// when the report is run.
QString teksti(const QWidget* ikkuna, const char* nimi)
{
    return ikkuna->findChild<QLineEdit*>(QString::fromUtf8(nimi))->text();
}

// Works for any window that has both of these fields; OstotMyyjalta and MyyjanAvoimet share it.
tulosta::Myyja myyja(const QWidget* ikkuna)
{
    return {teksti(ikkuna, "txtMyyjanNumero"), teksti(ikkuna, "txtMyyjanNimi")};
}

}  // namespace

void SaapuneetLaskut(const QString& Tulostustapa)
{
    trapped(1111, tulosta::moduuli, "SaapuneetLaskut", [&] {
        // The flag is what separates this report from SaapuneetEraantyvat, which calls the same
        // routine with true. A change to tulosta::saapuneet therefore touches both entries.
        if (kysy<frmJakso>(QStringLiteral("Saapuneet laskut"))) tulosta::saapuneet(Tulostustapa, false);
    });
}

void SaapuneetEraantyvat(const QString& Tulostustapa)
{
    trapped(9111, tulosta::moduuli, "SaapuneetEraantyvat", [&] {
        if (kysy<frmJaksoSaapEr>(QStringLiteral("Saapuneet laskut, jotka erääntyvät valittuna aikana")))
            tulosta::saapuneet(Tulostustapa, true);
    });
}

void MaksetutLaskut(const QString& Tulostustapa)
{
    trapped(1112, tulosta::moduuli, "MaksetutLaskut", [&] {
        if (kysy<frmJakso>(QStringLiteral("Maksetut ostolaskut"))) tulosta::maksetut(Tulostustapa);
    });
}

void Maksueralista(const QString& Tulostustapa)
{
    trapped(1112, tulosta::moduuli, "Maksueralista", [&] {
        if (kysy<frmJakso>(QStringLiteral("Maksuerälista"))) tulosta::maksuerat(Tulostustapa);
    });
}

void AvoimetLaskut(const QString& Tulostustapa)
{
    trapped(1103, tulosta::moduuli, "AvoimetLaskut", [&] {
        // Turns the output mode into the end of the caption: "leike" gives "Avoimet ostolaskut
        // leikepöydälle". value() returns an empty text for a mode not listed, so the caption then
        // simply stops after "ostolaskut".
        static const QHash<QString, QString> otsikot{{QStringLiteral("ruutu"), QStringLiteral("ruudulle")},
                                                     {QStringLiteral("paperi"), QStringLiteral("paperille")},
                                                     {QStringLiteral("leike"), QStringLiteral("leikepöydälle")}};
        // A local dialog, unlike the kept ones behind kysy: its choices have to be read before the
        // lambda ends, and none of them carries over in this object to the next run.
        frmAvointenJarjestys kysely;
        ui::setCaption(&kysely, QStringLiteral("Avoimet ostolaskut ") + otsikot.value(Tulostustapa));
        kysely.exec();
        if (gPeruttu) return;
        // Stays empty when none of the three buttons is checked, and the query then gets no ORDER
        // BY. The voucher number is a text, so Val sorts it as a number, 9 before 10; joining it
        // to '' first turns a Null into an empty text that Val accepts.
        QString jarjestys;
        if (kysely.optJarjEp()->isChecked())
            jarjestys = QStringLiteral(" ORDER BY Eräpäivä");
        else if (kysely.optJarjLp()->isChecked())
            jarjestys = QStringLiteral(" ORDER BY [Laskun pvm]");
        else if (kysely.optJarjTosno()->isChecked())
            jarjestys = QStringLiteral(" ORDER BY Val('' & [Tositenumero])");
        tulosta::avoimetLaskut(Tulostustapa, vb::CDate(kysely.txtVertailupaiva()->text()).date(), jarjestys);
    });
}

void AvoimetPerPvm(const QString& Tulostustapa, bool myyjittain)
{
    trapped(328, tulosta::moduuli, "AvoimetPerPvm", [&] {
        // Going back day - 1 days lands on the first of the month: on 17 March, 16 days back is 1
        // March. The date offered is one day before that, the last day of the previous month.
        const QDate kuunAlku = vb::Date().addDays(1 - vb::Date().day());
        const std::optional<QDate> D = tulosta::kysyPaiva(
            {QStringLiteral("Päivämäärä"), QStringLiteral("Anna päivämäärä"),
             vb::dateText(QDateTime(kuunAlku.addDays(-1), QTime())), QStringLiteral(" virheellinen. Anna esim "), true});
        // Without a date the report ends here. This question answers through the optional, while
        // the order dialog below answers through gPeruttu.
        if (!D) return;
        // The order is asked only for the report that is not grouped by seller; with myyjittain
        // set, the date is the only question.
        if (!myyjittain) {
            frmAvPerPvmJarj::nayta();
            if (gPeruttu) return;
        }
        // Created after the last question, so that it covers only the report run; it lives until
        // the lambda ends, also when an exception leaves it.
        ui::BusyCursor odota;
        tulosta::avoimetPerPvm(Tulostustapa, *D, myyjittain);
    });
}

void Eraantymispaiva(const QString& Tulostustapa)
{
    trapped(1107, tulosta::moduuli, "Eraantymispaiva", [&] {
        if (const auto d = tulosta::kysyPaiva({QStringLiteral("Vertailupäivämäärä"),
                                               QStringLiteral("Erääntymispäivän raportti"), tanaan(),
                                               QStringLiteral(" virheellinen pvm. Anna esim ")}))
            tulosta::eraantymispaiva(Tulostustapa, *d);
    });
}

void Eraantyneet(const QString& Tulostustapa)
{
    trapped(1108, tulosta::moduuli, "Eraantyneet", [&] {
        if (const auto d = tulosta::kysyPaiva({QStringLiteral("Vertailupäivämäärä"),
                                               QStringLiteral("Erääntyneet ostolaskut"), tanaan(),
                                               QStringLiteral(" virhemuoto. Anna esim ")}))
            tulosta::eraantyneetLaskut(Tulostustapa, *d);
    });
}

void ErPaivanLaskut()
{
    // There is no output mode to pass on, so the lambda captures nothing.
    trapped(1105, tulosta::moduuli, "ErPaivanLaskut", [] {
        if (kysy<frmJakso>(QStringLiteral("Erääntymisraportti"))) tulosta::paivanLaskutPaperille();
    });
}

void ErPaivanSummat(const QString& Tulostustapa, bool nollatkin)
{
    trapped(1102, tulosta::moduuli, "ErPaivanSummat", [&] {
        if (kysy<frmJakso>(QStringLiteral("Erääntymisraportti"))) tulosta::paivanSummat(Tulostustapa, nollatkin);
    });
}

void ErViikonSummat(const QString& Tulostustapa)
{
    trapped(1101, tulosta::moduuli, "ErViikonSummat", [&] {
        if (kysy<frmJakso>(QStringLiteral("Erääntymisraportti"))) tulosta::viikonSummat(Tulostustapa);
    });
}

void KassaAleRaportti(const QString& Tulostustapa)
{
    trapped(1106, tulosta::moduuli, "KassaAleRaportti", [&] {
        // The error text and the flag that other callers give are left out here, so those members
        // take their defaults.
        if (const auto d = tulosta::kysyPaiva(
                {QStringLiteral("Vertailupäivämäärä"), QStringLiteral("Kassa-alennusraportti"), tanaan()}))
            tulosta::kassaAlennukset(Tulostustapa, *d);
    });
}

void OstotMyyjalta(const QString& Tulostustapa)
{
    trapped(1110, tulosta::moduuli, "OstotMyyjalta", [&] {
        frmOstotMyyjalta::nayta();
        if (gPeruttu) return;
        // The window is still loaded after nayta() and its fields are read from that instance. The
        // cancel test comes first because the pointer is used without a null test.
        const frmOstotMyyjalta* kysely = frmOstotMyyjalta::ladattu();
        tulosta::ostotMyyjalta(Tulostustapa, myyja(kysely), teksti(kysely, "txtAlku"), teksti(kysely, "txtLoppu"));
    });
}

void MyyjanAvoimet(const QString& Tulostustapa)
{
    trapped(1109, tulosta::moduuli, "MyyjanAvoimet", [&] {
        frmMyyjanAvoimet::nayta();
        if (gPeruttu) return;
        const frmMyyjanAvoimet* kysely = frmMyyjanAvoimet::ladattu();
        // The date travels as the text the user typed; the report's SQL turns it into a date with
        // DateValue.
        tulosta::myyjanAvoimetLaskut(Tulostustapa, myyja(kysely), teksti(kysely, "txtPvm"));
    });
}

void Tavaraostot(const QString& Tulostustapa)
{
    trapped(1104, tulosta::moduuli, "Tavaraostot", [&] {
        frmTavaraostot* kysely = frmTavaraostot::lataa();
        kysely->exec();
        if (gPeruttu) return;
        // The members are filled by position: start, end, goods text, order, title. The order must
        // be one of the texts in tavaraostojenJarjestykset(), because tavaraostot looks it up
        // there.
        tulosta::tavaraostot(Tulostustapa, {kysely->txtAlku()->text(), kysely->txtLoppu()->text(),
                                            kysely->txtTavara()->text(), kysely->cboJarjestys()->currentText(),
                                            kysely->txtOtsikko()->text()});
    });
}

namespace tulosta {

void suljeRuutu()
{
    frmRuudulle* ikkuna = frmRuudulle::ladattu();
    if (!ikkuna) return;
    // The grid lets go of its recordset before the window is unloaded. When no window is loaded,
    // the routine has already returned.
    ikkuna->datRuudulle()->setRecordset(nullptr);
    frmRuudulle::pura();
}

void piilotaSummattomat(const std::shared_ptr<jet::Recordset>& rs, const QString& muodot)
{
    frmRuudulle* ikkuna = frmRuudulle::ladattu();
    // The window may by now show another report, so its labels are touched only while it holds
    // this very recordset; the pointers are compared, not the contents.
    if (!ikkuna || ikkuna->datRuudulle()->recordset() != rs) return;
    const QStringList koodit = muodot.split(u';');
    // Code n belongs to column n and its total label, both counted from 0: "v; R ;0.00" hides
    // label 1, since blanks and case are ignored. A column without a label is passed over. Nothing
    // here shows a hidden label again.
    for (int sarake = 0; sarake < koodit.size(); ++sarake)
        if (QLabel* summa = ikkuna->lblSumma(sarake);
            summa && koodit[sarake].trimmed().compare(u"r", Qt::CaseInsensitive) == 0)
            summa->hide();
}

}  // namespace tulosta
