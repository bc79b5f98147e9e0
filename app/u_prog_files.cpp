// The main window's load, save and clipboard commands and dropped files. The
// decisions and the writing live in the engine (u_prog_files.h); here the
// dialogs are shown, the memos read and written and the messages shown.
#include <wx/utils.h>

#include "SprResGlobal.h"
#include "VxApplication.h"
#include "VxServices.h"
#include "u_prog.h"
#include "u_prog_files.h"
#include "u_prog_texts.h"

namespace {

TAdvancedMemo* MemoOf(Tprog& AForm, TProgMemo AMemo) {
  switch (AMemo) {
    case pmSilben: return AForm.m_silben;
    case pmCreatorOut: return AForm.m_creator_out;
    case pmCounterIn: return AForm.m_counter_in;
    case pmCounterOut: return AForm.m_counter_out;
    case pmNone: break;
  }
  return nullptr;
}

void ShowMessages(const std::vector<TProgMessage>& AMessages) {
  for (const TProgMessage& m : AMessages)
    MessageDlg(m.Caption, m.Text, m.Kind == pmkInformation ? mtInformation : m.Kind == pmkWarning ? mtWarning : mtError,
               mbOK);
}

// A text box cannot hold the character 0: a loaded text that holds it shows
// each as U+FFFD, and the user is told how many, so that nothing is replaced
// unnoticed.
void ShowZeroCharacterMessage(const std::string& AFileName, size_t ACount) {
  if (ACount == 0) return;
  std::string text = ZeroCharactersMessage(ACount);
  if (!AFileName.empty()) text += "\n\n" + AFileName;
  MessageDlg(SprRes(3), text, mtWarning, mbOK);
}

}  // namespace

void Tprog::m_load(TComponent* Sender) {
  if (!Sender || !od) return;
  TAdvancedMemo* memo = MemoOf(*this, LoadTargetForSender(Sender->Name(), pc->ActivePageIndex() == 0));
  if (!memo) return;
  if (!od->Execute() || od->FileName.empty()) return;
  std::string text;
  bool ok = false;
  {
    wxBusyCursor busy;
    ok = ReadTextFileForMemo(od->FileName, text);
  }
  // A file that cannot be read leaves the memo as it is, with a message that
  // names the reason: replacing the memo's text by an empty text would lose
  // it while the load looked successful.
  if (!ok) {
    ShowMessages({LoadFailedMessage(od->FileName)});
    return;
  }
  ShowZeroCharacterMessage(od->FileName, memo->SetText(text));
}

void Tprog::m_save(TComponent* Sender) {
  if (!Sender || !sd) return;
  const TSaveDialogSetup setup = SaveDialogSetupForSender(Sender->Name(), pc->ActivePageIndex() == 0);
  if (setup.Content == pfcNone) return;
  sd->InitialDir = FInitialDir;
  sd->Filter = setup.Filter;
  if (setup.FilterIndex > 0) sd->FilterIndex = setup.FilterIndex;
  sd->Title = setup.Title;
  if (!sd->Execute() || sd->FileName.empty()) return;
  const std::string fileName = sd->FileName;
  TAdvancedMemo* memo = MemoOf(*this, SaveSourceMemo(setup.Content));
  const std::string text = memo ? memo->Text() : std::string();
  TSaveOutcome res;
  {
    wxBusyCursor busy;
    res = SaveProgFile(setup.Content, fileName, text, FEngine, Settings());
  }
  // The last folder follows every confirmed choice, written or not.
  FInitialDir = FolderOfFileName(fileName);
  // A result saved without some of its characters is not kept by the file.
  if (res.Written && res.LostChars == 0)
    MarkResultKept(setup.Content == pfcCreatorResult   ? m_creator_out
                   : setup.Content == pfcCounterResult ? m_counter_out
                                                       : nullptr);
  ShowMessages(res.Messages);
}

void Tprog::m_clipboard(TComponent* Sender) {
  if (!Sender) return;
  const TClipboardSource source = ClipboardSourceForSender(Sender->Name());
  if (source.Table) {
    if (ClipboardSetText(CounterClipboardTable(FEngine, Settings()))) MarkResultKept(m_counter_out);
    return;
  }
  if (TAdvancedMemo* memo = MemoOf(*this, source.Memo))
    if (ClipboardSetText(memo->Text())) MarkResultKept(memo);
}

void Tprog::FormDropFiles(TComponent*, const TStrArray& AFileNames) {
  if (AFileNames.empty() || !pc) return;
  std::string text, failed;
  bool ok = false;
  {
    wxBusyCursor busy;
    ok = DroppedFilesText(AFileNames, text, failed);
  }
  // A dropped file that cannot be read (gone, a folder, no permission) is
  // named and the memo keeps its text: taking it as the empty text would
  // wipe the memo in silence.
  if (!ok) {
    ShowMessages({LoadFailedMessage(failed)});
    return;
  }
  TAdvancedMemo* memo = pc->ActivePageIndex() == 0 ? m_silben : pc->ActivePageIndex() == 1 ? m_counter_in : nullptr;
  if (memo) ShowZeroCharacterMessage(AFileNames.size() == 1 ? AFileNames[0] : std::string(), memo->SetText(text));
}
