// TAlignmentVerticalComboBox: a list of the three vertical text alignments.
// The rows read Top, Bottom, Center, while values and stored texts run
// top (0), center (1), bottom (2).
#pragma once
#include <functional>
#include <string>

#include "AlignmentComboBoxBase.h"

// "top" 0, "center" 1, "bottom" 2 (exact); any other text ADefault.
int AlignmentVerticalFromText(const std::string& AText, int ADefault);
// 1 tavCenter, 2 tavBottom, anything else tavTop.
TAlignmentVertical AlignmentVerticalFromInt(int AValue);

// Rows top to bottom: Top, Bottom, Center.
struct TVerticalAlignmentRows {
  using TValue = TAlignmentVertical;
  static constexpr const char* kCaptions[3] = {"Top", "Bottom", "Center"};
  static constexpr const char* kTexts[3] = {"top", "center", "bottom"};
  static int LineOf(TAlignmentVertical A) { return A == tavTop ? 0 : A == tavBottom ? 1 : 2; }
  static TAlignmentVertical ValueOfLine(int ALine) {
    return ALine == 0 ? tavTop : ALine == 1 ? tavBottom : tavCenter;
  }
};

using TAlignmentVerticalComboBoxChangeNotification =
    std::function<void(TComponent* Sender, TAlignmentVertical AVerticalAlignment)>;

class TAlignmentVerticalComboBox : public TAlignmentComboBoxBase<TVerticalAlignmentRows> {
 public:
  using TAlignmentComboBoxBase::TAlignmentComboBoxBase;

  const std::string& StrAlignTop() const { return RowCaption(0); }
  const std::string& StrAlignBottom() const { return RowCaption(1); }
  const std::string& StrAlignCenter() const { return RowCaption(2); }
  void SetStrAlignTop(const std::string& AValue) { SetRowCaption(0, AValue); }
  void SetStrAlignBottom(const std::string& AValue) { SetRowCaption(1, AValue); }
  void SetStrAlignCenter(const std::string& AValue) { SetRowCaption(2, AValue); }
};
