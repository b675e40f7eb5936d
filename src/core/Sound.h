#pragma once
// The program's sound output on six outputs, over the platform's sound device (plattform/Klang.h):
//
//   output  slot  speaker pair           volume            pan
//   1       1     front                  SpeakersVolume[1]  0
//   2       2     rear                   SpeakersVolume[2]  0
//   3       3     centre and LFE         SpeakersVolume[3]  0
//   4       4     rear centre            SpeakersVolume[4]  0
//   5       1     front, fully left      SpeakersVolume[5]  -1
//   6       1     front, fully right     SpeakersVolume[6]  +1
//
// A sound replaces what its slot played, so outputs 1, 5 and 6 stop each other. Which outputs
// exist on this PC (SoundKanalVorhanden) is for the editors that offer outputs; SoundAbspielen
// plays on whatever output it is given.
//
// Threading: main thread only (the sequence executor's sound workers call in through the main
// thread).

#include "core/Einstellungen.h"

#include <QString>

extern bool SoundAktiv;          // the sound device is open
extern qint32 AnzahlLautsprecher; // channels the device granted
extern bool SoundStereo;         // exactly two speakers: outputs 5 and 6 are the ones to use
extern bool SoundKanalVorhanden[AnzahlSoundAusgaben + 1]; // outputs 1..6 that exist (index 0 unused)

// The channels asked of the device (SDL's order FL FR FC LFE BL BR).
constexpr int SoundGeraetKanaele = 6;

// Opens the sound device (once, at the settings window's creation): SoundAktiv and
// AnzahlLautsprecher; then SoundAusgabenFestlegen. False when no device opened.
bool SoundInitialisieren();
// SoundStereo and SoundKanalVorhanden from SoundAktiv and AnzahlLautsprecher: none without a
// device; else 1..4 with 5 and 6 absent, and then with exactly 2 speakers 5 and 6 present and
// 2..4 absent; with more or fewer 4 absent below 8 speakers and 3 absent below 6.
void SoundAusgabenFestlegen();
// Closes the sound device (the settings window's destruction).
void SoundBeenden();

// Plays Datei on output Ausgabe (table above); with Test the program's test sound
// ProgrammPfad + "Data/Testsound.mp3" instead. 999 and any number outside 1..6 play nothing; a
// file that does not exist gives the log-book line Datei + " Datei existiert nicht!" (red).
void SoundAbspielen(const QString &Datei, qint32 Ausgabe, bool Test = false);
// The output's volume SpeakersVolume[Ausgabe] / 100 on its slot at once, for 5 and 6 with the pan.
void SoundLautstaerkeAnwenden(qint32 Ausgabe);
// The program's test sound.
QString TestsoundDatei();

// Length of the WAV file Datei in ms: true and Millisekunden, or false and in Fehler "Open Failed"
// (no file, or not a WAV file), "Status Failed" or "Close Failed".
bool WaveDauer(const QString &Datei, qint32 &Millisekunden, QString &Fehler);
