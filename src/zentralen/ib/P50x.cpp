#include "zentralen/ib/P50x.h"

namespace P50x {

namespace {

QByteArray Befehl(std::initializer_list<int> Bytes) {
  QByteArray A;
  A.append(char(Lead));
  for (int B : Bytes) A.append(char(quint8(B)));
  return A;
}

QString Hex(quint8 B) { return QStringLiteral("%1").arg(B, 2, 16, QLatin1Char('0')).toUpper(); }

// "2.0" + "01" for the bytes 01 20 (low byte first); "1.5" for the byte 15.
QString ZweiByteVersion(const QString &Vorsatz, const QByteArray &G) {
  const QString Hoch = Hex(quint8(G[1]));
  return Vorsatz + Hoch[0] + QLatin1Char('.') + Hoch[1] + Hex(quint8(G[0]));
}
QString EinByteVersion(const QString &Vorsatz, const QByteArray &G) {
  const QString H = Hex(quint8(G[0]));
  return Vorsatz + H[0] + QLatin1Char('.') + H[1];
}

} // namespace

QByteArray XVer() { return Befehl({0xA0}); }
QByteArray XPwrOn() { return Befehl({0xA7}); }
QByteArray XPwrOff() { return Befehl({0xA6}); }
QByteArray XHalt() { return Befehl({0xA5}); }
QByteArray XStatus() { return Befehl({0xA2}); }
QByteArray XEvent() { return Befehl({0xC8}); }
QByteArray XEvtSen() { return Befehl({0xCB}); }
QByteArray XSensOff() { return Befehl({0x99}); }
QByteArray XEvtTrn() { return Befehl({0xCA}); }
QByteArray XEvtLok() { return Befehl({0xC9}); }
QByteArray XFunc2Sts(int Adresse) { return Befehl({0x8D, Adresse & 0xFF, (Adresse >> 8) & 0xFF}); }

QByteArray XTrnt(int Nummer, int Position) {
  const int Hoch = ((Nummer >> 8) + (Position == 1 ? 0xC0 : 0x40)) & 0xFF;
  return Befehl({0x90, Nummer & 0xFF, Hoch});
}

quint8 SpeedByte(int Speed) {
  int S = qBound(0, Speed < 0 ? -Speed : Speed, 127);
  if (S == 1) S = 2;
  return quint8(S);
}

QByteArray XLok(int Adresse, int Speed, int Richtung, bool Licht, const std::array<bool, 4> &F1bisF4) {
  int Flags = 0xC0;
  if (Richtung == 1) Flags |= 0x20;
  if (Licht) Flags |= 0x10;
  for (int i = 0; i < 4; ++i)
    if (F1bisF4[size_t(i)]) Flags |= 1 << i;
  return Befehl({0x80, Adresse & 0xFF, (Adresse >> 8) & 0xFF, SpeedByte(Speed), Flags});
}

QByteArray XFunc(int Adresse, quint8 F1bisF8) { return Befehl({0x88, Adresse & 0xFF, (Adresse >> 8) & 0xFF, F1bisF8}); }
QByteArray XFunc2(int Adresse, quint8 F9bisF16) {
  return Befehl({0x89, Adresse & 0xFF, (Adresse >> 8) & 0xFF, F9bisF16});
}

int TDecoder::Fuettern(const QByteArray &Bytes) {
  int n = 0;
  for (char C : Bytes) {
    if (FStand != TStand::Weiter) break;
    Byte(quint8(C));
    ++n;
  }
  return n;
}

TStand TVersion::Nimm(quint8 B) {
  if (FRest < 0) {
    if (B == 0) return TStand::Fertig;
    if (Gruppen.size() >= MaxGruppen) return TStand::Kaputt;
    Gruppen.append(QByteArray());
    FRest = B;
    return TStand::Weiter;
  }
  Gruppen.last().append(char(B));
  if (--FRest == 0) FRest = -1;
  return TStand::Weiter;
}

QString TVersion::Spu() const {
  return Gruppen.size() > 0 && Gruppen[0].size() == 2 ? ZweiByteVersion(QStringLiteral("SPU  "), Gruppen[0]) : QString();
}
QString TVersion::Kpu() const {
  return Gruppen.size() > 1 && Gruppen[1].size() == 2 ? ZweiByteVersion(QStringLiteral("KPU  "), Gruppen[1]) : QString();
}
QString TVersion::Ppu() const {
  return Gruppen.size() > 2 && Gruppen[2].size() == 1 ? EinByteVersion(QStringLiteral("PPU  "), Gruppen[2]) : QString();
}
QString TVersion::Lipu() const {
  return Gruppen.size() > 3 && Gruppen[3].size() == 1 ? EinByteVersion(QStringLiteral("LIPU "), Gruppen[3]) : QString();
}
QString TVersion::Dnc() const {
  return Gruppen.size() > 4 && Gruppen[4].size() == 1 ? EinByteVersion(QStringLiteral("DNC  "), Gruppen[4]) : QString();
}
QString TVersion::Seriennummer() const {
  if (Gruppen.size() < 6 || Gruppen[5].size() != 5) return QString();
  QString S;
  for (char C : Gruppen[5]) S += Hex(quint8(C));
  return S;
}

TStand TStatus::Nimm(quint8 B) {
  if (FAnzahl++ == 0) {
    Status = B;
    return (B & 0x80) ? TStand::Weiter : TStand::Fertig;
  }
  return TStand::Fertig;
}

TStand TEvent::Nimm(quint8 B) {
  Bytes[size_t(FAnzahl++)] = B;
  return (B & 0x80) && FAnzahl < 3 ? TStand::Weiter : TStand::Fertig;
}

TStand TEvtSen::Nimm(quint8 B) {
  switch (FTeil) {
  case 0:
    if (B == 0) return TStand::Fertig;
    if (B > MaxModule || Module.size() >= MaxModule) return TStand::Kaputt;
    for (const TModul &M : Module)
      if (M.Modul == B) return TStand::Kaputt;
    FNeu.Modul = B;
    FTeil = 1;
    return TStand::Weiter;
  case 1:
    FNeu.Byte1 = B;
    FTeil = 2;
    return TStand::Weiter;
  default:
    FNeu.Byte2 = B;
    Module.append(FNeu);
    FTeil = 0;
    return TStand::Weiter;
  }
}

TStand TEvtTrn::Nimm(quint8 B) {
  if (FAnzahl < 0) {
    FAnzahl = B;
    if (FAnzahl > MaxEintraege) return TStand::Kaputt;
    return FAnzahl == 0 ? TStand::Fertig : TStand::Weiter;
  }
  if (FTeil == 0) {
    FLow = B;
    FTeil = 1;
    return TStand::Weiter;
  }
  FTeil = 0;
  const int Nummer = (B & 0x07) * 256 + FLow;
  if ((B & 0x38) || Nummer == 0) return TStand::Kaputt;
  const int Position = (B & 0x80) ? 1 : 0;
  Weichen.append({Nummer, Position});
  return Weichen.size() >= FAnzahl ? TStand::Fertig : TStand::Weiter;
}

TStand TEvtLok::Nimm(quint8 B) {
  if (FTeil == 0) {
    if (B == 0x80) return TStand::Fertig;
    if (B > 0x80) return TStand::Weiter;
    if (Loks.size() >= MaxEintraege) return TStand::Kaputt;
  }
  FNeu[size_t(FTeil++)] = B;
  if (FTeil < 5) return TStand::Weiter;
  FTeil = 0;
  const int Adresse = (FNeu[3] & 0x3F) * 256 + FNeu[2];
  if (Adresse < 1 || Adresse > 10239) return TStand::Kaputt;
  Loks.append({FNeu[0], Adresse, (FNeu[3] & 0x80) ? 1 : 0, (FNeu[3] & 0x40) != 0, FNeu[1]});
  return TStand::Weiter;
}

TStand TFunc2Sts::Nimm(quint8 B) {
  if (FAnzahl++ == 0) {
    Code = B;
    return B == 0 ? TStand::Weiter : TStand::Fertig;
  }
  F9bisF16 = B;
  return TStand::Fertig;
}

} // namespace P50x
