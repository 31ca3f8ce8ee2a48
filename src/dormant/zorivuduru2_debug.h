#pragma once
// A developer's timing and trace of a run, developer messages and the stubs that family code
// links against: routines of the family-shared module ZoriVudUru2. Nothing in this program calls
// them. The trace switch is one program-wide flag, off, so the switched routines do nothing.
#include <QString>

#include <optional>

class QWidget;

namespace dormant {

// The trace switch; off until set.
void asetaDebugKytkin(bool paalla);

// The time text H:MM:SS:mmm of the os tick count; with a mode, or while a collection runs, the
// place's line is added to gDebugKooste (3 empties it first, 2 writes it to "c:\~debug.tmp",
// shows it and empties it, 4 writes it to the company folder's "~debug.tmp").
QString se_DebugAjastus(std::optional<double> tapa, const QString& paikka);
void se_DebugAvaaTiedosto();
void se_DebugKirjoitaRivi(const QString& teksti);
void se_DebugSuljeTiedosto();
bool fe_DebugPaalla();
void se_DebugViesti(const QString& teksti);
void se_DebugIlmoitus1(const QString& teksti);
void se_DebugIlmoitus2(const QString& teksti);
void se_DebugIlmoitus3(const QString& teksti);
void se_DebugIlmoitus4(const QString& teksti);
// The caught error's message and number with the place, module and routine; nothing is logged.
void se_PulmaLaatikko(int paikka, const QString& moduuli, const QString& rutiini);

// se_DebugOtsikko for the window.
void se_DebugOtsikko1(QWidget* lomake);
void se_DebugOtsikko2(QWidget* lomake);
void se_DebugOtsikko3(QWidget* lomake);

template <class T>
void se_TyhjaRutiini(const T&)
{
}
bool fe_AinaTosi1();
bool fe_AinaTosi2();
template <class A, class B>
int fe_AinaNolla(const A&, const B&)
{
    return 0;
}

}  // namespace dormant
