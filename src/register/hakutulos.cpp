#include "register/hakutulos.h"

#include "platform/jet/recordset.h"
#include "platform/jet/types.h"
#include "platform/os/files.h"
#include "platform/resettable.h"

#include <QChar>
#include <QDir>

namespace {

const QString tulostaulu = QStringLiteral("Hakutulos");
constexpr int pikavalintoja = 26;

QList<jet::FieldDef> tuloksenKentat()
{
    QList<jet::FieldDef> kentat;
    for (const char* nimi : {"Pikavalinta", "Nimi", "Tili", "Pankki", "Numero", "Oletusvaluutta", "Oletusselostus"})
        kentat << jet::FieldDef{QString::fromUtf8(nimi), jet::DaoType::Text, 255};
    return kentat;
}

void annaPikavalinnat(jet::Recordset& rs)
{
    for (int rivi = 0; rivi < pikavalintoja && !rs.eof(); ++rivi, rs.moveNext()) {
        rs.edit();
        rs.setValue(0, QStringLiteral("Ctrl ") + QChar(u'A' + rivi));
        rs.update();
    }
    rs.moveFirst();
}

}  // namespace

jet::Database& Hakutulokset::kanta()
{
    if (!kanta_.isOpen()) {
        if (!kansio_) kansio_ = uusiTyokansio();
        kanta_ = jet::Database::create(QDir(kansio_->path()).filePath(QStringLiteral("hakutulo.tmp")));
        kanta_.createTable(tulostaulu, tuloksenKentat());
    }
    return kanta_;
}

std::shared_ptr<jet::Recordset> Hakutulokset::hae(const QString& kortisto, const QString& nimenOsa)
{
    jet::Database& tulokset = kanta();
    tulokset.execute(QStringLiteral("DELETE * FROM [Hakutulos]"));
    tulokset.execute(
        QStringLiteral("INSERT INTO Hakutulos (Nimi, Tili, Pankki, Numero, Oletusvaluutta, Oletusselostus) "
                       "SELECT Nimi, Tili, Pankki, Numero, Oletusvaluutta, Oletusselostus FROM [Myyjät] IN %1 "
                       "WHERE Nimi LIKE ?")
            .arg(jet::quoteText(os::nativePath(kortisto))),
        {QStringLiteral("*") + nimenOsa + QStringLiteral("*")});
    const auto rs = tulokset.openRecordset(tulostaulu, jet::RecordsetType::Dynaset);
    if (!rs->hasCurrentRecord()) return nullptr;
    annaPikavalinnat(*rs);
    return rs;
}

Hakutulokset& ajonHakutulokset()
{
    // Resettable: its database closes, and its folder goes, with the program's state.
    static platform::Resettable<std::shared_ptr<Hakutulokset>> tulokset;
    if (!*tulokset) *tulokset = std::make_shared<Hakutulokset>();
    return **tulokset;
}
