// TAlignmentComboBox: a list of the three horizontal text alignments
// (Left, Right, Center), stored as "left", "right", "center".
#pragma once
#include <functional>
#include <string>

#include "AlignmentComboBoxBase.h"

#ifndef VX_TALIGNMENT_DEFINED
#define VX_TALIGNMENT_DEFINED
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
#endif

// Rows top to bottom: Left, Right, Center (the enumeration order).
struct THorizontalAlignmentRows {
  using TValue = TAlignment;
  static constexpr const char* kCaptions[3] = {"Left", "Right", "Center"};
  static constexpr const char* kTexts[3] = {"left", "right", "center"};
  static int LineOf(TAlignment A) { return static_cast<int>(A); }
  static TAlignment ValueOfLine(int ALine) { return static_cast<TAlignment>(ALine); }
};

using TAlignmentComboBoxChangeNotification = std::function<void(TComponent* Sender, TAlignment AAlignment)>;

class TAlignmentComboBox : public TAlignmentComboBoxBase<THorizontalAlignmentRows> {
 public:
  using TAlignmentComboBoxBase::TAlignmentComboBoxBase;

  const std::string& StrAlignLeft() const { return RowCaption(0); }
  const std::string& StrAlignRight() const { return RowCaption(1); }
  const std::string& StrAlignCenter() const { return RowCaption(2); }
  void SetStrAlignLeft(const std::string& AValue) { SetRowCaption(0, AValue); }
  void SetStrAlignRight(const std::string& AValue) { SetRowCaption(1, AValue); }
  void SetStrAlignCenter(const std::string& AValue) { SetRowCaption(2, AValue); }
};
