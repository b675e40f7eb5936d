#pragma once
// The ECoS family's command texts, built in one place: "<kind>(<id>, <options>)" as the stations'
// text protocol has them, with the object ids of the station's managers named. Every command the
// kernel and the parser send, and the reply header each is answered by ("<REPLY " + command + ">"),
// comes from here. Two texts keep a spelling of their own that the stations have always been sent:
// the bulk query of the feedback modules has no blank after its comma, and the direction command a
// blank before it. QtCore only, header only.

#include <QString>

// The objects the station has under fixed ids.
namespace EcosObjekt {
constexpr int Zentrale = 1;       // the station itself: power, info, status
constexpr int Loks = 10;          // the locomotive manager
constexpr int Magnetartikel = 11; // the accessory manager
constexpr int Objekt20 = 20;      // released at the disconnect (a station without it answers 15)
constexpr int Rueckmelder = 26;   // the feedback manager (the s88 modules)
} // namespace EcosObjekt

namespace EcosBefehl {

inline QString Id(int Objekt) { return QString::number(Objekt); }

// "<Art>(<Id>, <Optionen>)".
inline QString Befehl(const char *Art, const QString &Id, const QString &Optionen) {
  return QLatin1String(Art) + QLatin1Char('(') + Id + QStringLiteral(", ") + Optionen + QLatin1Char(')');
}
inline QString Request(const QString &Id, const QString &Optionen) { return Befehl("request", Id, Optionen); }
inline QString Release(const QString &Id, const QString &Optionen) { return Befehl("release", Id, Optionen); }
inline QString Get(const QString &Id, const QString &Optionen) { return Befehl("get", Id, Optionen); }
inline QString Set(const QString &Id, const QString &Optionen) { return Befehl("set", Id, Optionen); }
inline QString QueryObjects(int Manager, const QString &Optionen) { return Befehl("queryObjects", Id(Manager), Optionen); }

// The header of the reply to a command.
inline QString Antwort(const QString &Befehl) { return QStringLiteral("<REPLY ") + Befehl + QLatin1Char('>'); }

// ---- view and control of an object
inline QString View(const QString &Id) { return Request(Id, QStringLiteral("view")); }
inline QString View(int Objekt) { return View(Id(Objekt)); }
inline QString ViewFreigeben(const QString &Id) { return Release(Id, QStringLiteral("view")); }
inline QString ViewFreigeben(int Objekt) { return ViewFreigeben(Id(Objekt)); }
inline QString Steuern(const QString &Id) { return Request(Id, QStringLiteral("control")); }
inline QString SteuernErzwingen(const QString &Id) { return Request(Id, QStringLiteral("control, force")); }
inline QString SteuerungFreigeben(const QString &Id) { return Release(Id, QStringLiteral("control")); }

// ---- the station itself
inline QString Power(bool An) { return Set(Id(EcosObjekt::Zentrale), An ? QStringLiteral("go") : QStringLiteral("stop")); }
inline QString Info() { return Get(Id(EcosObjekt::Zentrale), QStringLiteral("info")); }
inline QString Status() { return Get(Id(EcosObjekt::Zentrale), QStringLiteral("status")); }

// ---- locomotives
inline QString Fahrstufe(const QString &Id, int Speed) { return Set(Id, QStringLiteral("speed[%1]").arg(Speed)); }
// The blank before the comma is the spelling the stations have always been sent.
inline QString Richtung(const QString &Id, int Dir) { return QStringLiteral("set(%1 , dir[%2])").arg(Id).arg(Dir); }
inline QString Funktion(const QString &Id, int Nr, int Wert) { return Set(Id, QStringLiteral("func[%1, %2]").arg(Nr).arg(Wert)); }

// ---- accessories and feedback modules
inline QString Stellen(const QString &Id, int Zustand) { return Set(Id, QStringLiteral("state[%1]").arg(Zustand)); }
inline QString ModulZustand(const QString &Id) { return Get(Id, QStringLiteral("state")); }
// The bulk query of the feedback modules, without a blank after the comma as the stations have
// always been asked (its reply header is matched exactly).
inline QString RueckmelderPorts() { return QStringLiteral("queryObjects(%1,ports)").arg(EcosObjekt::Rueckmelder); }

} // namespace EcosBefehl
