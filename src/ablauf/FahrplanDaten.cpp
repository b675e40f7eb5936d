#include "ablauf/FahrplanDaten.h"

#include "plattform/BaumStrom.h"

TFahrplanData FahrplanNeuerKnoten(qint32 FahrplanZaehler, qint32 EintragNr) {
  TFahrplanData d;
  d.FahrplanInfo = QStringLiteral("Fahrplan Info");
  d.FahrplanNr = FahrplanZaehler + 1;
  d.FahrplanName = QStringLiteral("Fahrplan ") + QString::number(d.FahrplanNr).rightJustified(3, QLatin1Char('0'));
  d.EintragNr = EintragNr;
  d.EintragName = QStringLiteral("Fahrplan Eintrag ");
  d.AufgabeText = QStringLiteral(" ");
  d.EintragInfo = QStringLiteral("Fahrplan Info");
  d.ZugName = FahrplanNichtGewaehlt;
  d.ProgrammName = FahrplanNichtGewaehlt;
  d.LaufZustand = 1;
  return d;
}

TFahrplanData FahrplanPanelVorgabe() {
  TFahrplanData d;
  d.FahrplanName = QStringLiteral("Fahrplan");
  d.FahrplanInfo = QStringLiteral("Fahrplan Info");
  d.EintragName = QStringLiteral("Fahrplan Eintrag ");
  d.AufgabeText = QStringLiteral("Fahrplan Eintrag");
  d.EintragInfo = QStringLiteral("Eintrag Info");
  d.SoundOrt = 0;
  return d;
}

QString FahrplanZeitText(qint32 Stunde, qint32 Minute) {
  auto zwei = [](qint32 n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); };
  return zwei(Stunde) + QLatin1Char(':') + zwei(Minute);
}

qint32 FahrplanSortierZeit(const TFahrplanData &D) {
  const qint32 m = D.Stunde * 60 + D.Minute;
  return m == 0 ? 24 * 60 : m;
}

QByteArray FahrplanDatenSchreiben(const TFahrplanData &D) {
  TDatenSchreiber s;
  s.Text8(D.FahrplanName);
  s.Text8(D.FahrplanInfo);
  s.I32(D.FahrplanReserve);
  s.I32(D.EintragTyp);
  s.I32(D.Stunde);
  s.I32(D.Minute);
  s.Text8(D.EintragName);
  s.Text8(D.EintragInfo);
  s.I32(D.ZugAdresse);
  s.Text8(D.HaltestelleName);
  s.Text8(D.FahrstrasseName);
  s.I32(D.ProgrammIdx);
  s.Text8(D.SoundDatei);
  s.I32(D.SoundOrt);
  s.Text8(D.ProgrammName);
  s.Text8(D.EintragReserveText2);
  s.Text8(D.EintragReserveText3);
  s.I32(D.EintragReserve1);
  s.I32(D.EintragReserve2);
  s.I32(D.EintragReserve3);
  s.U8(D.EintragReserveFlag1);
  s.U8(D.EintragReserveFlag2);
  s.U8(D.EintragReserveFlag3);
  return s.Daten();
}

bool FahrplanDatenLesen(const QByteArray &Bytes, TFahrplanData &D, QString *Fehler) {
  TDatenLeser l(Bytes);
  TFahrplanData n = D;
  n.FahrplanName = l.Text8();
  n.FahrplanInfo = l.Text8();
  n.FahrplanReserve = l.I32();
  n.EintragTyp = l.I32();
  n.Stunde = l.I32();
  n.Minute = l.I32();
  n.EintragName = l.Text8();
  n.EintragInfo = l.Text8();
  n.ZugAdresse = l.I32();
  n.HaltestelleName = l.Text8();
  n.FahrstrasseName = l.Text8();
  n.ProgrammIdx = l.I32();
  n.SoundDatei = l.Text8();
  n.SoundOrt = l.I32();
  n.ProgrammName = l.Text8();
  n.EintragReserveText2 = l.Text8();
  n.EintragReserveText3 = l.Text8();
  n.EintragReserve1 = l.I32();
  n.EintragReserve2 = l.I32();
  n.EintragReserve3 = l.I32();
  n.EintragReserveFlag1 = l.U8();
  n.EintragReserveFlag2 = l.U8();
  n.EintragReserveFlag3 = l.U8();
  if (!l.Ok()) {
    if (Fehler) *Fehler = QStringLiteral("Fahrplan-Eintrag zu kurz");
    return false;
  }
  if (!l.AmEnde()) {
    if (Fehler) *Fehler = QStringLiteral("Fahrplan-Eintrag zu lang");
    return false;
  }
  D = n;
  return true;
}
