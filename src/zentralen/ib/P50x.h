#pragma once
// The binary P50X commands of the Intellibox / Twin-Center: the bytes of every command the program
// sends, and one answer decoder per command. A decoder is fed the answer byte by byte and says
// after each byte whether the answer needs more, is complete, or is broken (a byte that cannot
// stand there, or a list that runs past what a box can hold). Nothing here touches a port.
//
// Every command is the lead-in 0x78, the opcode and its parameters; addresses go low byte first.
//
// Threading: any thread (plain values).

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

namespace P50x {

constexpr quint8 Lead = 0x78;

// ---- the commands
QByteArray XVer();
QByteArray XPwrOn();
QByteArray XPwrOff();
QByteArray XHalt();
QByteArray XStatus();
QByteArray XEvent();
QByteArray XEvtSen();
QByteArray XSensOff();
QByteArray XEvtTrn();
QByteArray XEvtLok();
QByteArray XFunc2Sts(int Adresse);
// The high byte is number / 256 plus 0xC0 for position 1 (bit 7 green / straight, bit 6 output
// on) or 0x40 for position 0, kept to 8 bits. The turnout address has 11 bits: only 1..MaxWeiche
// may be sent; the caller refuses larger numbers (the box reads bits 0..2 of the high byte only, so
// a larger number would switch another turnout).
constexpr int MaxWeiche = 2047;
QByteArray XTrnt(int Nummer, int Position);
// The speed byte is kept in the box's range: 0..127, and 1 (the box's emergency stop) goes as 2.
quint8 SpeedByte(int Speed);
// Flags: 0xC0, + 0x20 forward (Richtung 1), + 0x10 light, + 1/2/4/8 for F1..F4.
QByteArray XLok(int Adresse, int Speed, int Richtung, bool Licht, const std::array<bool, 4> &F1bisF4);
QByteArray XFunc(int Adresse, quint8 F1bisF8);   // bit 0 = F1
QByteArray XFunc2(int Adresse, quint8 F9bisF16); // bit 0 = F9

// ---- answer decoders
enum class TStand { Weiter, Fertig, Kaputt };

class TDecoder {
public:
  virtual ~TDecoder() = default;
  // One more byte of the answer. After Fertig or Kaputt no more bytes are taken.
  TStand Byte(quint8 B) {
    if (FStand == TStand::Weiter) FStand = Nimm(B);
    return FStand;
  }
  TStand Stand() const { return FStand; }
  // Feeds a whole buffer; returns the bytes taken (those after the end are left).
  int Fuettern(const QByteArray &Bytes);

protected:
  virtual TStand Nimm(quint8 B) = 0;

private:
  TStand FStand = TStand::Weiter;
};

// One result byte (XPwrOn, XPwrOff, XHalt, XSensOff, XTrnt, XLok, XFunc, XFunc2).
class TErgebnis : public TDecoder {
public:
  quint8 Code = 0;

protected:
  TStand Nimm(quint8 B) override {
    Code = B;
    return TStand::Fertig;
  }
};

// XVer: groups of a length byte and that many bytes, ended by a length byte 0; at most 16 groups.
class TVersion : public TDecoder {
public:
  static constexpr int MaxGruppen = 16;
  QList<QByteArray> Gruppen;
  // The six labels from the first six groups: SPU, KPU (two bytes, low first), PPU, LIPU, DNC (one
  // byte), the serial number (five bytes). A group of another length leaves its label empty.
  QString Spu() const;
  QString Kpu() const;
  QString Ppu() const;
  QString Lipu() const;
  QString Dnc() const;
  QString Seriennummer() const;

protected:
  TStand Nimm(quint8 B) override;

private:
  int FRest = -1; // bytes still due in the current group; -1 = a length byte is next
};

// XStatus: one byte, one more when its bit 7 is set.
class TStatus : public TDecoder {
public:
  quint8 Status = 0;
  bool StopTaste() const { return Status & 0x01; }
  bool GoTaste() const { return Status & 0x02; }
  bool Heiss() const { return Status & 0x04; }
  bool PowerAn() const { return Status & 0x08; }

protected:
  TStand Nimm(quint8 B) override;

private:
  int FAnzahl = 0;
};

// XEvent: one to three bytes; bit 7 of a byte announces the next. Bytes not sent are 0.
class TEvent : public TDecoder {
public:
  std::array<quint8, 3> Bytes{0, 0, 0};

protected:
  TStand Nimm(quint8 B) override;

private:
  int FAnzahl = 0;
};

// XEvtSen: entries of a module byte (1 = the first) and two state bytes, ended by module 0.
// Modules 1..31 are s88 modules, 32 and up carry LocoNet sensors; the box reports up to 128
// modules, each at most once. A module above 128, a module twice, or more than 128 entries are a
// broken answer. Which modules the layout has is the caller's business.
class TEvtSen : public TDecoder {
public:
  static constexpr int MaxModule = 128;
  struct TModul {
    int Modul;
    quint8 Byte1, Byte2;
  };
  QList<TModul> Module;

protected:
  TStand Nimm(quint8 B) override;

private:
  int FTeil = 0;
  TModul FNeu{};
};

// XEvtTrn: a count, then that many pairs of low and high byte. A count above 128, turnout 0, or a
// high byte with any of its bits 3 to 5 set (no turnout address has them) is a broken answer.
// Bit 7 of the high byte is the colour (1 green, 0 red); bit 6 only tells whether the output is
// on, so an entry with neither bit is red with its output off.
class TEvtTrn : public TDecoder {
public:
  static constexpr int MaxEintraege = 128;
  struct TWeiche {
    int Nummer;   // (high & 7) * 256 + low
    int Position; // 1 green (high bit 7), 0 red
  };
  QList<TWeiche> Weichen;

protected:
  TStand Nimm(quint8 B) override;

private:
  int FAnzahl = -1;
  int FTeil = 0;
  quint8 FLow = 0;
};

// XEvtLok: entries of a speed byte below 0x80 and four bytes (F1..F8, address low, direction /
// light / address high, unused), ended by a first byte 0x80; a first byte above 0x80 carries no
// entry. More than 128 entries, or an address outside 1..10239, are a broken answer.
class TEvtLok : public TDecoder {
public:
  static constexpr int MaxEintraege = 128;
  struct TLok {
    int Speed;
    int Adresse;
    int Richtung; // 1 forward
    bool Licht;
    quint8 F1bisF8; // bit 0 = F1
  };
  QList<TLok> Loks;

protected:
  TStand Nimm(quint8 B) override;

private:
  int FTeil = 0;
  std::array<quint8, 5> FNeu{};
};

// XFunc2Sts: a result byte; when it is 0, one byte with F9..F16 (bit 0 = F9).
class TFunc2Sts : public TDecoder {
public:
  quint8 Code = 0;
  quint8 F9bisF16 = 0;

protected:
  TStand Nimm(quint8 B) override;

private:
  int FAnzahl = 0;
};

} // namespace P50x
