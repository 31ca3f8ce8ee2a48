/*
 * Checks the text functions: escaping for XML, counting, cutting and filtering, splitting names,
 * converting between character sets, random text and listing field names. They are plain calls
 * from text to text, so most tests need no preparation. Two need more: the field name test creates
 * a small database, and the character set test encodes results to bytes, because the converted
 * text alone does not show which codes it stands for.
 */
#include "dormant/zorivuduru2_tekstit.h"

#include "core/tiedostot.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/codepage.h"
#include "support/testenv.h"

#include <QSet>

namespace {

using namespace dormant;

class Tekstit : public TestEnv {};

TEST_F(Tekstit, XmlCleanerEscapesAndKeepsItsLengthWindow)
{
    struct Tapaus {
        const char* arvo;
        std::optional<qint32> maksimi, minimi;
        const char* odotettu;
    };
    // The limit applies to the escaped text, and an entity is not split: x&lt;y cut to 3 keeps
    // just x, while 5 has room for x&lt;. A limit of 0 means none. Short text is filled with dots
    // up to the minimum. Line breaks and tabs vanish without leaving a blank, runs of hyphens
    // shrink to one, and blanks left at a cut are dropped, so abc comes back from a limit of 5.
    const Tapaus tapaukset[] = {
        {"A & B & C", {}, {}, "A &amp; B &amp; C"},
        {"x<y", 3, {}, "x"},
        {"x<y", 5, {}, "x&lt;"},
        {"ab", {}, 5, "ab..."},
        {"a--b---c", {}, {}, "a-b-c"},
        {"P&#228;iv&#xE4;", {}, {}, "P228;ivxE4;"},
        {"rivi\r\nrivi\tx", {}, {}, "rivirivix"},
        {"a/*b*/ 'c' \"d\" >", {}, {}, "ab*/ &apos;c&apos; &quot;d&quot; &gt;"},
        {"abc   def", 5, {}, "abc"},
        {"abc", 0, {}, "abc"},
    };
    for (const Tapaus& t : tapaukset)
        EXPECT_EQ(fe_entiteeteilla(QString::fromUtf8(t.arvo), t.maksimi, t.minimi), QString::fromUtf8(t.odotettu))
            << t.arvo;
}

TEST_F(Tekstit, CountersFiltersAndPieces)
{
    const auto u = [](const char* s) { return QString::fromUtf8(s); };
    // Matches do not overlap: the search goes on after the whole match, so aaa holds aa once.
    EXPECT_EQ(fe_OsumiaKpl(u("aaaa"), u("aa")), 2);
    EXPECT_EQ(fe_OsumiaKpl(u("aaa"), u("aa")), 1);
    EXPECT_EQ(fe_OsumiaKpl(u("abc"), QString()), 0);
    EXPECT_EQ(fe_MerkkejaKpl(u("a.b.c"), u(".")), 2);
    EXPECT_EQ(fe_MerkkejaKpl(u("a.b.c"), u("..")), 0);
    EXPECT_TRUE(fe_PaattyyTekstiin(u("Abc"), u("bc")));
    EXPECT_FALSE(fe_PaattyyTekstiin(u("Abc"), u("BC")));
    EXPECT_FALSE(fe_PaattyyTekstiin(u("c"), u("bc")));
    EXPECT_TRUE(fe_PaattyyTekstiin(u("Abc"), QString()));
    EXPECT_EQ(fe_SulkujenSisalto(u("Oy Esimerkki (Helsinki) Ab")), u("Helsinki"));
    // Without a closing bracket the content runs to the end of the text.
    EXPECT_EQ(fe_SulkujenSisalto(u("Oy (Helsinki")), u("Helsinki"));
    EXPECT_EQ(fe_SulkujenSisalto(u("Oy")), QString());
    EXPECT_EQ(fe_AlkuEnnenNumeroa(u("B 12")), u("B"));
    EXPECT_EQ(fe_AlkuEnnenNumeroa(u("Katu")), u("Katu"));
    EXPECT_EQ(fe_NumerotLopusta(u("B 12")), u("12"));
    EXPECT_EQ(fe_NumerotLopusta(u("12 B")), QString());
    // The result has exactly the given width: longer text keeps its start and shorter text gets
    // blanks in front.
    EXPECT_EQ(oit(u("abcdef"), 3), u("abc"));
    EXPECT_EQ(oit(u("ab"), 4), u("  ab"));
    EXPECT_EQ(oit(u("ab"), 0), QString());
    EXPECT_EQ(fe_Katkaise(u("ab   cd"), 4), u("ab"));
    EXPECT_EQ(fe_Katkaise(u("ab"), 4), u("ab"));
    EXPECT_EQ(fe_Viivoja(3), u("---"));
    EXPECT_EQ(fe_Viivoja(-1), QString());
    EXPECT_EQ(fe_PoistaMerkki(u("a-b-c"), u("-")), u("abc"));
    EXPECT_EQ(fe_IlmanProsenttimerkkia(u(" 24%% ")), u("24"));
    // Blanks at the ends are trimmed before the sign is removed, so the one in front of it stays.
    EXPECT_EQ(fe_IlmanProsenttimerkkia(u("24 %")), u("24 "));
    EXPECT_EQ(fe_PelkinNumeroin(u("FI-12 34")), u("1234"));
    EXPECT_EQ(fe_Vain09AZ(u("FI12 3456-7")), u("1234567"));
    // Å is not dropped but turned into a plain A.
    EXPECT_EQ(fe_Vain09AZaz(u("Åbo 1")), u("Abo1"));
    EXPECT_EQ(fe_SallituksiKentannimeksi(u("Summa (euro)")), u("Summa  euro "));
    EXPECT_EQ(fe_SallituksiKentannimeksi(QString(70, u'x')).size(), 60);
}

TEST_F(Tekstit, NamesAndCapitals)
{
    const QString nimi = QStringLiteral("Matti Kalevi Virtanen");
    // The second argument gives the order. With ensin the surname is the first word and the rest
    // are first names; otherwise everything after the first word counts as first names and the
    // last word as the surname.
    const auto osa = [&](const char* o, const char* j) {
        return fe_EtuTaiSukunimi(nimi, QString::fromUtf8(o), QString::fromUtf8(j));
    };
    EXPECT_EQ(osa("etunimi", "ensin"), QStringLiteral("Matti Kalevi"));
    EXPECT_EQ(osa("etunimi", ""), QStringLiteral("Kalevi Virtanen"));
    EXPECT_EQ(osa("sukunimi", "ensin"), QStringLiteral("Matti"));
    EXPECT_EQ(osa("sukunimi", ""), QStringLiteral("Virtanen"));
    EXPECT_EQ(osa("kutsumanimi", ""), QString());
    EXPECT_EQ(fe_EtuTaiSukunimi(QStringLiteral("Matti"), QStringLiteral("sukunimi"), {}), QString());
    EXPECT_EQ(fe_IsotAlkukirjaimet(QStringLiteral("matti-pekka VIRTANEN/ä.ö")),
              QStringLiteral("Matti-Pekka Virtanen/Ä.Ö"));
}

TEST_F(Tekstit, CharacterSets)
{
    EXPECT_EQ(fe_Skandit7bitista(QStringLiteral("P{{t|s [\\]}")), QStringLiteral("Päätös ÄÖÅå"));
    // Each target byte is held as the Windows-1252 character with that code, so encoding the text
    // brings the bytes out for comparison.
    const QByteArray ebcdic = os::encode(fe_SkanditEbcdic(QStringLiteral("åäöÅÄÖa")), os::CodePage::Windows1252);
    EXPECT_EQ(ebcdic, QByteArray("\xD0\xC0\xCE[{|a"));
    EXPECT_EQ(fe_AsciiTaiEbcdic(QStringLiteral("å"), QStringLiteral("EBCDIC")), QStringLiteral("Ð"));

    // ÄÖÅäöå through the DOS code page and back.
    const QString skandit = QStringLiteral("ÄÖÅäöå");
    const QString oem = fe_AnsiOemiksi(skandit);
    EXPECT_EQ(os::encode(oem, os::CodePage::Dos850), QByteArray("\x8E\x99\x8F\x84\x94\x86"));
    EXPECT_EQ(fe_OemAnsiksi(oem + QStringLiteral("  ")), skandit);
    // Box-drawing characters have no place in the Windows code page and become question marks.
    EXPECT_EQ(fe_OemAnsiksi(QStringLiteral("╔═")), QStringLiteral("??"));
    // The ASCII export keeps the text's own width although the DOS conversion drops blanks.
    EXPECT_EQ(fe_AsciiTaiEbcdic(QStringLiteral("ä  "), QStringLiteral("ASCII")), QStringLiteral("ä  "));
    EXPECT_EQ(fe_AsciiTaiEbcdic(QStringLiteral("€x"), QStringLiteral("ASCII")), QStringLiteral("?x"));
    EXPECT_EQ(fe_AsciiTaiEbcdic(QStringLiteral("€"), QString()), QStringLiteral("€"));

    // Each character takes two bytes, the low one first: the euro sign, U+20AC, gives AC 20. The
    // expected array needs its length, as the zero byte would otherwise end it.
    EXPECT_EQ(os::encode(fe_MerkitKaksitavuisiksi(QStringLiteral("A€")), os::CodePage::Windows1252),
              QByteArray("A\0\xAC\x20", 4));
}

TEST_F(Tekstit, RandomTextDrawsFromItsAlphabet)
{
    const QString alfabetti =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/&%#*'-\\+");
    const QString arvottu = fe_SatunnainenMerkkijono(2000);
    ASSERT_EQ(arvottu.size(), 2000);
    QSet<QChar> nahdyt;
    for (const QChar c : arvottu) {
        EXPECT_TRUE(alfabetti.contains(c)) << QString(c).toStdString();
        nahdyt.insert(c);
    }
    // The alphabet has 71 characters, so 2000 even draws practically cannot miss more than ten of
    // them.
    EXPECT_GT(nahdyt.size(), 60);
    EXPECT_TRUE(fe_SatunnainenMerkkijono(0).isEmpty());
}

TEST_F(Tekstit, FieldNamesInOrder)
{
    jet::Database kanta = jet::Database::create(rootPath(QStringLiteral("k.mdb")));
    kanta.execute(QStringLiteral("CREATE TABLE T (Nimi TEXT(10), [Määrä] DOUBLE, Pvm DATETIME)"));
    EXPECT_EQ(fe_KenttienNimet(*kanta.openRecordset(QStringLiteral("T"))), QStringLiteral("Nimi;Määrä;Pvm"));
    EXPECT_EQ(fe_KenttienNimet(*kanta.openRecordset(QStringLiteral("SELECT Nimi FROM T"))), QStringLiteral("Nimi"));
}

}  // namespace
