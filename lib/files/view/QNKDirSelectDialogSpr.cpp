/*
 * Looks up the folder dialog's captions by number in the shared text table and offers the dialog
 * as a plain function that returns a folder. The constructor loads the texts, so each call of the
 * function, which builds a new dialog, uses the language current at that moment. The static
 * initializer at the end only stores the function pointer; no text is read until a dialog is
 * built.
 */
#include "QNKDirSelectDialogSpr.h"

#include "QNKBasic.h"
#include "SaveSettingsContainerSpr.h"
#include "SprResGlobal.h"

TDirSelectDialogSpr::TDirSelectDialogSpr(bool AFileSearchDialog) : TDirSelectDialog(AFileSearchDialog) {
  SetLanguage();
}

void TDirSelectDialogSpr::SetLanguage() {
  if (SprResCount() == 0) return;
  StrCaption = SprRes(FileSearchDialog ? 547 : 537);
  StrSearchSubDirs = SprRes(291);
  StrOk = SprRes(197);
  StrCancel = SprRes(205);
  StrFilter = SprRes(96);
  StrName = SprRes(249);
  StrInterpretAsRegex = SprRes(115);
  StrExtension = SprRes(317);
  // The hints name "/" as the separator of several terms.
  const std::string severalTerms = StrReplace(SprRes(98), "<X>", "/");
  StrNameFilterDesc = severalTerms;
  // Two lines: the sentence shared with the name hint, then text 101 with its own "<X>" replaced,
  // since each text carries its own placeholder.
  StrExtensionFilterDesc = severalTerms + "\n" + StrReplace(SprRes(101), "<X>", "/");
  StrOptionen = SprRes(27);
  StrIncludeHiddenFilesAndFolders = SprRes(370);
  StrFormat = SprRes(313);
  StrMatchCase = SprRes(112);
  StrMatchAll = SprRes(118);
  StrMatchAllDesc = SprRes(119);
  StrOnlyTextFiles = SprRes(596);
  StrOnlyBinaryFiles = SprRes(597);
  StrFileType = SprRes(251);
  StrActivateAll = SprRes(52);
  StrDeactivateAll = SprRes(53);
  StrFonts = SprRes(620);
  StrImages = SprRes(615);
  StrVideos = SprRes(770);
  StrAudioFiles = SprRes(753);
  StrTextFiles = SprRes(595);
  StrDocuments = SprRes(609);
  StrArchives = SprRes(613);
  StrOthers = SprRes(691);
}

std::optional<std::string> ChooseFolderWithDirSelectDialogSpr(wxWindow* AParent, const std::string& AInitialDir) {
  TDirSelectDialogSpr dlg(false);
  wxWindow* top = AParent ? wxGetTopLevelParent(AParent) : nullptr;
  // The dialog is built without a parent, so the reading direction is taken from the caller's
  // top-level window; with no parent it is left to right.
  dlg.BiDiMode = top && top->GetLayoutDirection() == wxLayout_RightToLeft ? bdRightToLeft : bdLeftToRight;
  // An empty or vanished folder is not passed on, so the dialog keeps its own starting folder.
  if (!AInitialDir.empty() && IsFolder(AInitialDir)) dlg.SetInitialDir(AInitialDir);
  if (!dlg.Execute()) return std::nullopt;
  return dlg.SelectedDir;
}

extern "C" void VxInstallDirSelectFolderChooser() {
  TSaveSettingsContainerSpr::SetFolderChooser(ChooseFolderWithDirSelectDialogSpr);
}

// Installed when the program starts. The library's CMake file makes every
// program that links it keep this object (the linker would otherwise drop a
// member of a static library that nothing calls).
static const bool VxDirSelectFolderChooserInstalled = (VxInstallDirSelectFolderChooser(), true);
