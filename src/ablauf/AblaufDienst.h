#pragma once
// What the sequence-program files tell the window above them: the sequence editor keeps its
// buttons in step with the file. Installed by that window when it exists; until then (and in the
// file tests without a recorder) the calls do nothing visible. Tests install a recording version.
//
// Threading: main thread only.

class TAblaufDienst {
public:
  virtual ~TAblaufDienst() = default;
  // After Open_AblaufSteuerung: the editor's save and delete-task buttons off — sequence editor (now).
  virtual void EditorNachOeffnen() {}
  // After a successful Save_AblaufSteuerung: the editor's save button off — sequence editor (now).
  virtual void EditorNachSpeichern() {}
};

// The installed service, or a default one that does nothing.
TAblaufDienst &AblaufDienst();
// Installs a service; nullptr goes back to the default. Returns the one installed before (nullptr
// for the default).
TAblaufDienst *AblaufDienstSetzen(TAblaufDienst *Dienst);
