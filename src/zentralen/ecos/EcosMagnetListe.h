#pragma once
// The accessory list of an ECoS-family station kernel as plain data: its list file, the table from the
// accessory number of the track plan to the station's object id, and the reading of the station's
// address and name lines. QtCore only.
//
// List file (Projekte\<project>\ECOS2MagnetArt.ma2 ...): our tree stream (plattform/BaumStrom.h),
// content kind BaumMagnetArtikel, one top-level node per accessory whose record is
//   ID (u32 length + Windows-1252 text), Adresse (i32), Name (text), two reserved i32 (0),
//   Protokoll (text).
// AufGleisplan is not stored.

#include "zentralen/ecos/EcosListen.h"

#include <QByteArray>
#include <QList>
#include <QString>

constexpr int MagnetArtTabellenGroesse = 251; // entries 0..250
constexpr int MagnetArtHoechsteNr = 250;      // highest switchable accessory number
constexpr quint16 MagnetArtDateiFormat = 1;

QByteArray MagnetArtListeSchreiben(const QList<TEcosMagRecord> &Liste);
// False (Liste untouched, Fehler set) for a damaged or foreign stream.
bool MagnetArtListeLesen(const QByteArray &Bytes, QList<TEcosMagRecord> &Liste, QString *Fehler = nullptr);

// The four example accessories of a project without a list file.
QList<TEcosMagRecord> MagnetArtBeispielListe();

// Every entry gets the id "00000" and its own number as Adresse.
void MagnetArtTabelleLeeren(TEcosMagRecord (&Tabelle)[MagnetArtTabellenGroesse]);
// Enters one accessory: numbers 1..250 get the id; 0 (an element without a number) and anything
// outside never enter the table.
void MagnetArtTabelleEintragen(TEcosMagRecord (&Tabelle)[MagnetArtTabellenGroesse], int Nr, const QString &ID);
// Enters the list in its order (a later node with the same number wins).
void MagnetArtTabelleFuellen(TEcosMagRecord (&Tabelle)[MagnetArtTabellenGroesse],
                             const QList<TEcosMagRecord> &Liste);
// The station id that switches accessory Nr; empty when Nr is not switchable.
QString MagnetArtSchaltID(const TEcosMagRecord (&Tabelle)[MagnetArtTabellenGroesse], int Nr);

// One line of the reply to "queryObjects(11, addr)": "20000 addr[5]", "20001 addrext[6g,6r]" or
// both attributes ("20001 addrext[6g,6r] addr[6]"). The id is the first word; the number is addr,
// else the first entry of addrext without its "g"/"r". False when no number reads.
bool MagAdressZeileLesen(const QString &Zeile, QString &ID, int &Nr);
// One line of the reply to "queryObjects(11, name1)": "20000 name1[\"Weiche 1\"]". False when the
// line carries no name1.
bool MagNamenZeileLesen(const QString &Zeile, QString &ID, QString &Name);
