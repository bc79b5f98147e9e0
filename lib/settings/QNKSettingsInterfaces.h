// What the settings object needs of the windowing side, as small interfaces:
// the registered controls of the program, the settings window, and the
// message boxes and dialogs that the settings files' commands open. The GUI
// implements them; tests fake them. Nothing here includes wx.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "QNKArrayObjects.h"
#include "QNKTypes.h"

class TConfigSaver;

// Registered-control types (stored as integers in the control records).
enum TSORegisteredControlType : int32_t {
  rcSettingsContainer = 0,
  rcFileListView = 1,
  rcSaveSettingsContainer = 2,
  rcCheckBox = 3,
  rcRadioButton = 4,
  rcComboBox = 5,
  rcTextComboBox = 6,
  rcSplitterPanel = 7,
  rcCollapsiblePanel = 8,
  rcCollapsibleSplitterPanelPosition = 9,
  rcCollapsibleSplitterPanelState = 10,
  rcRawPanel = 11,
  rcVirtualListView = 12
};

// A control of the program whose state the settings files keep. Each control
// answers the operations of its type; the others keep their defaults.
class ISORegisteredControl {
 public:
  virtual ~ISORegisteredControl() = default;

  // False when the control is no longer of the class its record expects
  // (stored panel positions are then not applied).
  virtual bool IsOfType(int32_t /*AControlType*/) const { return true; }

  // Check boxes and radio buttons.
  virtual bool GetChecked() const { return false; }
  virtual void SetChecked(bool /*AChecked*/) {}
  // Combo boxes (their text) and text combo boxes (their raw text).
  virtual std::string GetText() const { return std::string(); }
  virtual void SetText(const std::string& /*AText*/) {}
  virtual void SetLanguage(int32_t /*ALanguage*/) {}
  // Splitter panels: the position per ten thousand.
  virtual int32_t GetPosition() const { return 0; }
  virtual void SetPosition(int32_t /*APerTenThousand*/) {}
  // Collapsible panels (1 open, 0 closed) and collapsible splitter panels
  // (0 both closed, 1 both open, 2 only side A, 3 only side B).
  virtual int32_t GetOpenState() const { return 0; }
  virtual void SetOpenState(int32_t /*AState*/) {}
  // Virtual list views: all rows (without header row).
  virtual TStrArray2D GetRows(bool /*AWithIDs*/, bool /*AWithChecked*/) const { return {}; }
  virtual void SetRows(const TStrArray2D& /*ARows*/, bool /*AWithIDs*/, bool /*AWithChecked*/) {}
  // Settings containers, file list views and save-settings panels keep
  // their own keys.
  virtual void SaveOwnSettings(TConfigSaver& /*ASettings*/, const std::string& /*ASection*/,
                               const std::string& /*AKey*/, bool /*ASaveNoDefaultValues*/,
                               bool /*ASaveWindowSize*/) {}
  virtual void LoadOwnSettings(TConfigSaver& /*ASettings*/, const std::string& /*ASection*/,
                               const std::string& /*AKey*/, bool /*ALoadDefaultValueIfNoKey*/,
                               bool /*AStartUp*/) {}
  virtual void ResetOwnSettings() {}
  // Settings containers: build and arrange their controls; referrer suffix.
  virtual void ArrangeControls() {}
  virtual void SetURLAppendix(const std::string& /*AAppendix*/, const std::string& /*AForURLPart*/) {}
  // Raw panels: mirrored for right-to-left languages.
  virtual void SetRightToLeft(bool /*ARightToLeft*/) {}
  // Raw panels: their children mirrored when the panel's mirrored state does
  // not match the writing direction of the language (library number).
  virtual void FlipForLanguage(int32_t /*ALanguage*/) {}
};

// The open settings window, as far as the registry drives it.
class ISOWindow {
 public:
  virtual ~ISOWindow() = default;
  // Shows every item's current value in its control.
  virtual void RefreshWindowControls() = 0;
  // Shows one item's value in its control; with AFireChange the control's
  // change handling (the item's value rule) runs as after a user edit.
  virtual void RefreshItemControl(int32_t AID, bool AFireChange) = 0;
  // Shows the default of a reset item in its control (check box, radio
  // button, edit or combo box of that ID; other controls are left alone).
  virtual void ResetItemControl(int32_t AID) = 0;
  virtual void LanguageChanged() {}
  virtual void SetFormStyle(int32_t /*AFormStyle*/) {}
};

enum TSOMessageKind : int32_t { somInformation, somWarning, somError };

// Message boxes and dialogs. The defaults answer "cancelled".
class ISettingsDialogs {
 public:
  virtual ~ISettingsDialogs() = default;
  // A modal box with one OK button.
  virtual void MessageBox(const std::string& /*ACaption*/, const std::string& /*AText*/, TSOMessageKind /*AKind*/) {}
  // The typed or chosen text, ValueSentinel() when cancelled.
  virtual std::string InputEditDialog(const std::string& /*ACaption*/, const std::string& /*ALabel*/,
                                      const std::string& /*AOKText*/, const std::string& /*ACancelText*/,
                                      const std::string& /*ADefault*/) {
    return NotGivenStr();
  }
  virtual std::string InputMemoDialog(const std::string& /*ACaption*/, const std::string& /*ALabel*/,
                                      const std::string& /*AOKText*/, const std::string& /*ACancelText*/,
                                      const std::string& /*AText*/) {
    return NotGivenStr();
  }
  virtual std::string InputComboDialog(const std::string& /*ACaption*/, const std::string& /*ALabel*/,
                                       const std::string& /*AOKText*/, const std::string& /*ACancelText*/,
                                       const std::string& /*ADefault*/, const TStrArray& /*AItems*/) {
    return NotGivenStr();
  }
  // File dialogs: the chosen path, "" when cancelled.
  virtual std::string SaveFileDialog(const std::string& /*ATitle*/, const std::string& /*AFileName*/,
                                     const std::string& /*ADefaultExt*/, const std::string& /*AFilter*/) {
    return std::string();
  }
  virtual std::string OpenFileDialog(const std::string& /*ATitle*/, const std::string& /*ADefaultExt*/,
                                     const std::string& /*AFilter*/) {
    return std::string();
  }
  virtual void ShowStringDialog(const std::string& /*AText*/) {}
  // System-integration dialogs.
  virtual void ShowContextMenuDialog(const std::string& /*ATitle*/, const std::string& /*AProgName*/,
                                     const std::string& /*AProgNameDE*/, const std::string& /*AExeName*/) {}
  virtual void ShowAutostartDialog(const std::string& /*AProgName*/, const std::string& /*AExeName*/,
                                   int32_t /*AOptions*/, int32_t /*ABatchProcessor*/) {}
  virtual void ShowFileAssociationsDialog(const std::string& /*AProgName*/, const std::string& /*AExeName*/,
                                          const TKeyValueArrayObj& /*AExtensions*/) {}
};
