/*
 * Puts the texts of the current language into a file list view, looking them up by number in a
 * shared text table. The constructor only hooks up the category captions of the columns.
 * SetLanguage does the rest: it writes column captions, filter names, dialog texts, hints, file
 * type names, status names and menu captions in one pass. It needs a filled text table and has to
 * be called again after each change of language, since the texts are stored as strings and do not
 * follow the table by themselves. With an empty table the captions are left as they are.
 */
#include "FileListViewSpr.h"

#include "QNKBasic.h"
#include "SprResGlobal.h"

namespace {

// Shorthand for the table lookup. It adds no range check of its own, so callers compare the index
// with SprResCount() first or rely on a filled table holding the entry.
const std::string& R(int32_t AIndex) { return SprRes(AIndex); }

// Column captions by entry of the text table; 0 marks a fixed text.
struct TColumnCaption {
  // Serves twice in SetLanguage: as the argument that selects the column and as the index into the
  // export captions.
  TFileListViewColumnType Type;
  // With 0 here, Fixed has to point to a text, because SetLanguage builds a std::string from it
  // and a null pointer is not allowed there.
  int32_t Entry;
  // Read only when Entry is 0; rows with a table entry leave it null.
  const char* Fixed;   // fixed text, or the text appended after " " when Entry2 is set
  // 0 means there is no second part. Otherwise this entry follows the first text after one blank,
  // as in the row with 11 and 396.
  int32_t Entry2;      // a second entry joined with a blank
};

// One row per column type that SetLanguage captions; the order of the rows does not matter.
// Several types may share an entry: the image, video and combined widths all use 664, so a new
// wording there changes three columns. The custom column types have no row, so SetLanguage leaves
// their captions alone.
const TColumnCaption kColumnCaptions[] = {
    {flvColName, 249, nullptr, 0}, {flvColExt, 313, nullptr, 0}, {flvColType, 250, nullptr, 0},
    {flvColSize, 254, nullptr, 0}, {flvColDate, 120, nullptr, 0}, {flvColPath, 257, nullptr, 0},
    {flvColFolder, 263, nullptr, 0}, {flvColNumbering, 701, nullptr, 0}, {flvColStatus, 255, nullptr, 0},
    {flvColFileCountDirect, 11, nullptr, 396}, {flvColFolderCountDirect, 265, nullptr, 396},
    {flvColFileCountAll, 319, nullptr, 0}, {flvColFolderCountAll, 320, nullptr, 0},
    {flvColFolderSizeDirect, 321, nullptr, 396}, {flvColPathLength, 322, nullptr, 0},
    {flvColFolderLevel, 323, nullptr, 0}, {flvColFolderDeepness, 324, nullptr, 0},
    {flvColVolumeName, 327, nullptr, 0}, {flvColDateModified, 353, nullptr, 0},
    {flvColDateAccessed, 354, nullptr, 0}, {flvColDateAttrChanged, 359, nullptr, 0},
    {flvColAttributeHidden, 362, nullptr, 0}, {flvColAttributeLink, 601, nullptr, 0},
    {flvColTextEncoding, 314, nullptr, 0}, {flvColTextEncodingWithBOM, 314, nullptr, 0},
    {flvColTextBOM, 0, "BOM", 0}, {flvColTextLineBreakType, 136, nullptr, 0},
    {flvColTextLineCount, 140, nullptr, 0}, {flvColTextCharCount, 420, nullptr, 0},
    {flvColTextWordCount, 425, nullptr, 0}, {flvColTextFirstChars, 423, nullptr, 0},
    {flvColImageWidth, 664, nullptr, 0}, {flvColVideoWidth, 664, nullptr, 0}, {flvColCombinedWidth, 664, nullptr, 0},
    {flvColImageHeight, 665, nullptr, 0}, {flvColVideoHeight, 665, nullptr, 0},
    {flvColCombinedHeight, 665, nullptr, 0}, {flvColImageAspectRatio, 666, nullptr, 0},
    {flvColVideoAspectRatio, 666, nullptr, 0}, {flvColCombinedAspectRatio, 666, nullptr, 0},
    {flvColImageColorDepth, 672, nullptr, 0}, {flvColImageColorSpace, 673, nullptr, 0},
    {flvColImageResHoriz, 675, nullptr, 0}, {flvColImageResVert, 676, nullptr, 0},
    {flvColImageImgCount, 677, nullptr, 0}, {flvColAudioArtist, 756, nullptr, 0},
    {flvColAudioTitle, 757, nullptr, 0}, {flvColDocumentTitle, 757, nullptr, 0},
    {flvColAudioAlbum, 758, nullptr, 0}, {flvColAudioTrack, 759, nullptr, 0},
    {flvColAudioDiscNumber, 760, nullptr, 0}, {flvColAudioDuration, 761, nullptr, 0},
    {flvColVideoDuration, 761, nullptr, 0}, {flvColCombinedDuration, 761, nullptr, 0},
    {flvColAudioYear, 508, nullptr, 0}, {flvColAudioGenre, 762, nullptr, 0}, {flvColAudioComment, 763, nullptr, 0},
    {flvColAudioSampleRate, 764, nullptr, 0}, {flvColAudioBitRate, 765, nullptr, 0},
    {flvColVideoBitrate, 765, nullptr, 0}, {flvColAudioChannels, 766, nullptr, 0},
    {flvColVideoFPS, 0, "FPS", 0}, {flvColDocumentAuthor, 772, nullptr, 0},
    {flvColDocumentPageCount, 658, nullptr, 0}, {flvColCheckSumMD5, 0, "MD5", 0},
    {flvColCheckSumCRC32, 0, "CRC32", 0}, {flvColCheckSumCRC32B, 0, "CRC32B", 0}, {flvColCheckSumSHA1, 0, "SHA1", 0},
    {flvColCheckSumSHA2_224, 0, "SHA224", 0}, {flvColCheckSumSHA2_256, 0, "SHA256", 0},
    {flvColCheckSumSHA2_384, 0, "SHA384", 0}, {flvColCheckSumSHA2_512, 0, "SHA512", 0}};

// By file-type category: folder, text, image, audio, video, document,
// spreadsheet, web page, font, executable, archive, playlist, source code,
// others. The text table has no entries for playlists and source code: those
// two categories keep the same captions in every language (entry 0 below).
const int32_t kFileTypeSingular[14] = {263, 593, 614, 752, 769, 608, 610, 603, 619, 365, 612, 0, 0, 691};
// Indexed by the same category number as the singular table, so both need the same order. Category
// 13 uses entry 691 in both, which makes its singular and plural the same text.
const int32_t kFileTypePlural[14] = {265, 595, 615, 753, 770, 609, 611, 600, 620, 366, 613, 0, 0, 691};
// Consulted only where the entry number is 0, which is at indexes 11 and 12. The empty strings
// just keep the positions aligned with the entry tables; setting an entry to 0 calls for a text
// here as well.
const char* const kFixedSingular[14] = {"", "", "", "", "", "", "", "", "", "", "", "Playlist", "Source Code", ""};
// Plural partner of the array above, with the same rule: only indexes 11 and 12 are reached.
const char* const kFixedPlural[14] = {"", "", "", "", "", "", "", "", "", "", "", "Playlists", "Source Codes", ""};

// Told when a regular expression of the row filter ran out of steps. The
// shared text table has no entry for it: the texts are held here, by language
// id (English, German, Danish, Brazilian Portuguese, Spanish, Simplified
// Chinese, French, Russian, Dutch, Italian, Japanese, Serbian, Polish, Arabic,
// Korean, Bulgarian, Hungarian).
const char* const kFilterRegexStopped[SprLanguageCount] = {
    "The regular expression of the row filter is too complex: its search ran out of steps for some items. Those items are shown, as they could not be tested. Simplify the expression.",
    "Der reguläre Ausdruck des Zeilenfilters ist zu komplex: Seine Suche hat bei einigen Einträgen ihr Schrittlimit erreicht. Diese Einträge werden angezeigt, da sie nicht geprüft werden konnten. Vereinfachen Sie den Ausdruck.",
    "Det regulære udtryk i rækkefilteret er for komplekst: søgningen nåede sin grænse for trin ved nogle elementer. Disse elementer vises, da de ikke kunne testes. Forenkl udtrykket.",
    "A expressão regular do filtro de linhas é complexa demais: a busca atingiu o limite de passos em alguns itens. Esses itens são exibidos, pois não puderam ser testados. Simplifique a expressão.",
    "La expresión regular del filtro de filas es demasiado compleja: la búsqueda alcanzó su límite de pasos en algunos elementos. Esos elementos se muestran, ya que no se pudieron comprobar. Simplifique la expresión.",
    "行筛选器的正则表达式过于复杂：对某些项目的搜索已达到步数上限。这些项目无法检测，因此仍会显示。请简化表达式。",
    "L’expression régulière du filtre de lignes est trop complexe: la recherche a atteint sa limite d’étapes pour certains éléments. Ces éléments sont affichés, car ils n’ont pas pu être testés. Simplifiez l’expression.",
    "Регулярное выражение фильтра строк слишком сложно: для некоторых элементов поиск исчерпал лимит шагов. Эти элементы показаны, так как их не удалось проверить. Упростите выражение.",
    "De reguliere expressie van het rijfilter is te complex: het zoeken bereikte bij sommige items de limiet van stappen. Die items worden weergegeven, omdat ze niet getest konden worden. Vereenvoudig de expressie.",
    "L’espressione regolare del filtro delle righe è troppo complessa: la ricerca ha raggiunto il limite di passi per alcuni elementi. Questi elementi sono mostrati, perché non è stato possibile verificarli. Semplifica l’espressione.",
    "行フィルターの正規表現が複雑すぎます。一部の項目で検索がステップ数の上限に達しました。これらの項目は検査できなかったため表示されます。式を簡単にしてください。",
    "Регуларни израз филтера редова је превише сложен: претрага је за неке ставке достигла ограничење корака. Те ставке су приказане, јер нису могле да се провере. Поједноставите израз.",
    "Wyrażenie regularne filtra wierszy jest zbyt złożone: dla niektórych elementów wyszukiwanie osiągnęło limit kroków. Te elementy są wyświetlane, ponieważ nie można było ich sprawdzić. Uprość wyrażenie.",
    "التعبير النمطي لمرشح الصفوف معقد جداً: بلغ البحث حدّ الخطوات لبعض العناصر. تُعرض هذه العناصر لأنه تعذّر اختبارها. بسّط التعبير.",
    "행 필터의 정규식이 너무 복잡합니다. 일부 항목에서 검색이 단계 한도에 도달했습니다. 이 항목들은 검사할 수 없었으므로 표시됩니다. 식을 단순하게 하십시오.",
    "Регулярният израз на филтъра за редове е твърде сложен: за някои елементи търсенето достигна ограничението си на стъпки. Тези елементи се показват, тъй като не можаха да бъдат проверени. Опростете израза.",
    "A sorszűrő reguláris kifejezése túl összetett: néhány elemnél a keresés elérte a lépéskorlátot. Ezek az elemek megjelennek, mert nem lehetett ellenőrizni őket. Egyszerűsítse a kifejezést.",
};

// Told when the name filter's regular expression ran out of steps while
// files were added from a folder; by language id as above.
const char* const kNameFilterRanOut[SprLanguageCount] = {
    "The regular expression of the name filter is too complex: its search ran out of steps for some names. Those files were added, as their names could not be tested. Simplify the expression.",
    "Der reguläre Ausdruck des Namensfilters ist zu komplex: Seine Suche hat bei einigen Namen ihr Schrittlimit erreicht. Diese Dateien wurden hinzugefügt, da ihre Namen nicht geprüft werden konnten. Vereinfachen Sie den Ausdruck.",
    "Det regulære udtryk i navnefilteret er for komplekst: søgningen nåede sin grænse for trin ved nogle navne. Disse filer blev tilføjet, da deres navne ikke kunne testes. Forenkl udtrykket.",
    "A expressão regular do filtro de nomes é complexa demais: a busca atingiu o limite de passos em alguns nomes. Esses arquivos foram adicionados, pois seus nomes não puderam ser testados. Simplifique a expressão.",
    "La expresión regular del filtro de nombres es demasiado compleja: la búsqueda alcanzó su límite de pasos en algunos nombres. Esos archivos se añadieron, ya que sus nombres no se pudieron comprobar. Simplifique la expresión.",
    "名称筛选器的正则表达式过于复杂：对某些名称的搜索已达到步数上限。这些名称无法检测，因此相应的文件已被添加。请简化表达式。",
    "L’expression régulière du filtre de noms est trop complexe: la recherche a atteint sa limite d’étapes pour certains noms. Ces fichiers ont été ajoutés, car leurs noms n’ont pas pu être testés. Simplifiez l’expression.",
    "Регулярное выражение фильтра имён слишком сложно: для некоторых имён поиск исчерпал лимит шагов. Эти файлы добавлены, так как их имена не удалось проверить. Упростите выражение.",
    "De reguliere expressie van het naamfilter is te complex: het zoeken bereikte bij sommige namen de limiet van stappen. Die bestanden zijn toegevoegd, omdat hun namen niet getest konden worden. Vereenvoudig de expressie.",
    "L’espressione regolare del filtro dei nomi è troppo complessa: la ricerca ha raggiunto il limite di passi per alcuni nomi. Questi file sono stati aggiunti, perché non è stato possibile verificarne i nomi. Semplifica l’espressione.",
    "名前フィルターの正規表現が複雑すぎます。一部の名前で検索がステップ数の上限に達しました。これらの名前は検査できなかったため、ファイルは追加されました。式を簡単にしてください。",
    "Регуларни израз филтера имена је превише сложен: претрага је за нека имена достигла ограничење корака. Те датотеке су додате, јер њихова имена нису могла да се провере. Поједноставите израз.",
    "Wyrażenie regularne filtra nazw jest zbyt złożone: dla niektórych nazw wyszukiwanie osiągnęło limit kroków. Te pliki zostały dodane, ponieważ nie można było sprawdzić ich nazw. Uprość wyrażenie.",
    "التعبير النمطي لمرشح الأسماء معقد جداً: بلغ البحث حدّ الخطوات لبعض الأسماء. أُضيفت هذه الملفات لأنه تعذّر اختبار أسمائها. بسّط التعبير.",
    "이름 필터의 정규식이 너무 복잡합니다. 일부 이름에서 검색이 단계 한도에 도달했습니다. 이 이름들은 검사할 수 없었으므로 해당 파일이 추가되었습니다. 식을 단순하게 하십시오.",
    "Регулярният израз на филтъра за имена е твърде сложен: за някои имена търсенето достигна ограничението си на стъпки. Тези файлове бяха добавени, тъй като имената им не можаха да бъдат проверени. Опростете израза.",
    "A névszűrő reguláris kifejezése túl összetett: néhány névnél a keresés elérte a lépéskorlátot. Ezek a fájlok hozzá lettek adva, mert a nevüket nem lehetett ellenőrizni. Egyszerűsítse a kifejezést.",
};

}  // namespace

// Loads no captions itself, so a list can be created before any language is available. SetLanguage
// has to follow once the text table is filled.
TFileListViewSpr::TFileListViewSpr(TComponent* AOwner, wxWindow* AParent) : TFileListView(AOwner, AParent) {
  // The hooked function is static and reads the table at the time of the call, so category
  // captions follow a change of language without being set again.
  ColumnCategoryCaptionFunc = GetSprColumnCategoryCaption;
}

// The fixed captions hold also before a language has filled the table; a
// caption from the table is empty until then.
std::string TFileListViewSpr::GetFileTypeCaption(int32_t ACategory) {
  // The bounds match the 14 elements of the arrays indexed below. A number outside 0 to 13 yields
  // an empty caption instead of a read past their end.
  if (ACategory < 0 || ACategory > 13) return "";
  const int32_t entry = kFileTypeSingular[ACategory];
  // Tested before the table size, so that fixed captions do not depend on it: category 11 gives
  // "Playlist" even when SprResCount() is 0.
  if (entry <= 0) return kFixedSingular[ACategory];
  // Guards against a table that is empty or too short. Category 2 maps to entry 614: with at least
  // 615 entries the text is returned, with fewer the result is an empty string.
  return entry < SprResCount() ? R(entry) : std::string();
}

// Same steps as for the singular, on the plural arrays: category 2 leads to entry 615, category 12
// to the fixed "Source Codes". SetLanguage calls both methods for each category.
std::string TFileListViewSpr::GetFileTypePluralCaption(int32_t ACategory) {
  if (ACategory < 0 || ACategory > 13) return "";
  const int32_t entry = kFileTypePlural[ACategory];
  if (entry <= 0) return kFixedPlural[ACategory];
  return entry < SprResCount() ? R(entry) : std::string();
}

// Maps a column type to the heading of the group it belongs to. The result is written into
// ACaption, so the caller's text survives if the function returns early.
void TFileListViewSpr::GetSprColumnCategoryCaption(std::string& ACaption, TFileListViewColumnType AType) {
  // This only rules out an empty table. The lookups below go up to entry 769 and count on a filled
  // table having them.
  if (SprResCount() == 0) return;  // no language loaded: the caption stays
  // Starts with a blank so it can be appended directly to a group name. The text, image, audio,
  // video and document groups use it; the others are a single entry.
  const std::string prop = " " + R(348);
  switch (AType) {
    case flvColName: case flvColExt: case flvColPath: case flvColPathLength: ACaption = R(305); break;
    case flvColType: case flvColSize: ACaption = R(309); break;
    case flvColDate: case flvColDateModified: case flvColDateAccessed: case flvColDateAttrChanged:
      ACaption = R(308);
      break;
    case flvColFolder: case flvColFileCountDirect: case flvColFolderCountDirect: case flvColFileCountAll:
    case flvColFolderCountAll: case flvColFolderSizeDirect: case flvColFolderLevel: case flvColFolderDeepness:
      // Entry 263 is also the caption of the folder column itself and the singular name of
      // category 0, so a change of that text shows in all three places.
      ACaption = R(263);
      break;
    case flvColNumbering: ACaption = R(15); break;
    case flvColVolumeName: ACaption = R(326); break;
    case flvColTextEncoding: case flvColTextBOM: case flvColTextEncodingWithBOM: case flvColTextLineBreakType:
    case flvColTextLineCount: case flvColTextCharCount: case flvColTextWordCount: case flvColTextFirstChars:
      ACaption = R(594) + prop;
      break;
    case flvColImageWidth: case flvColImageHeight: case flvColImageAspectRatio: case flvColImageColorDepth:
    case flvColImageColorSpace: case flvColImageResHoriz: case flvColImageResVert: case flvColImageImgCount:
      ACaption = R(614) + prop;
      break;
    case flvColAudioArtist: case flvColAudioTitle: case flvColAudioAlbum: case flvColAudioTrack:
    case flvColAudioDiscNumber: case flvColAudioDuration: case flvColAudioYear: case flvColAudioGenre:
    case flvColAudioComment: case flvColAudioSampleRate: case flvColAudioBitRate: case flvColAudioChannels:
      // The audio group takes entry 754, not the 752 that names a single audio file in
      // kFileTypeSingular. The video group below does share its entry, 769, with that table.
      ACaption = R(754) + prop;
      break;
    case flvColVideoWidth: case flvColVideoHeight: case flvColVideoAspectRatio: case flvColVideoDuration:
    case flvColVideoFPS: case flvColVideoBitrate:
      ACaption = R(769) + prop;
      break;
    case flvColDocumentAuthor: case flvColDocumentTitle: case flvColDocumentPageCount: ACaption = R(608) + prop; break;
    case flvColAttributeHidden: case flvColAttributeLink: ACaption = R(356); break;
    case flvColCheckSumMD5: case flvColCheckSumCRC32: case flvColCheckSumCRC32B: case flvColCheckSumSHA1:
    case flvColCheckSumSHA2_224: case flvColCheckSumSHA2_256: case flvColCheckSumSHA2_384:
    case flvColCheckSumSHA2_512:
      ACaption = R(376);
      break;
    // Status forms a group of its own, headed by the same entry 255 as its column caption.
    case flvColStatus: ACaption = R(255); break;
    case flvColCustomStr: case flvColCustomInt: case flvColCustomDynamicContent: ACaption = R(679); break;
    // Catches the types without a case, among them the combined width, height, aspect ratio and
    // duration columns, which span images and videos and so fit neither group. A new column type
    // lands here until it gets a case.
    default: ACaption = R(248); break;
  }
}

// Can be called repeatedly: each call overwrites the texts of the previous language. The order
// matters towards the end, where the model, the columns and the menu are refreshed from texts set
// earlier.
void TFileListViewSpr::SetLanguage() {
  // Returns before the columns are locked, so this exit leaves no lock behind.
  if (SprResCount() == 0) return;
  // Held while the captions change one by one; the matching release is near the end. A return
  // added in between would have to release it too.
  SetColumnsLocked(true);
  for (const auto& c : kColumnCaptions) {
    // Entry 0 selects the fixed text, so the MD5 column reads "MD5" in every language. Any other
    // number is looked up.
    std::string caption = c.Entry == 0 ? std::string(c.Fixed) : R(c.Entry);
    // For the direct file count this gives entry 11, a blank and entry 396. The row for all files
    // has no second entry and keeps entry 319 alone.
    if (c.Entry2 > 0) caption += " " + R(c.Entry2);
    SetColumnCaption(c.Type, caption);
    // The export caption of the column type is the same text.
    FormatInfo().Captions[c.Type] = caption;
  }
  // A reference, so the assignments change the filter object of this list and not a copy. Apart
  // from StrAllFiles and StrFiles, the entries are those of kFileTypePlural, which keeps filter
  // names and file type names in step.
  TFileExtensionFilterObj& ef = FileExtensionFilter();
  ef.StrAllFiles = R(616);
  ef.StrFonts = R(620);
  ef.StrImages = R(615);
  ef.StrVideos = R(770);
  ef.StrAudioFiles = R(753);
  ef.StrTextFiles = R(595);
  ef.StrDocuments = R(609);
  ef.StrArchives = R(613);
  ef.StrOthers = R(691);
  ef.StrFiles = R(11);

  TFileListViewStrRes& t = Texts();
  // Pairs a string member with its entry, so a further text needs only one more row. Only
  // std::string members fit; the caption lists are filled separately below. An entry may appear
  // twice: 540 supplies both StrAddFiles and StrAddFilesDialogTitle.
  const std::pair<std::string TFileListViewStrRes::*, int32_t> entries[] = {
      {&TFileListViewStrRes::StrOk, 197}, {&TFileListViewStrRes::StrCancel, 205},
      {&TFileListViewStrRes::StrClose, 235}, {&TFileListViewStrRes::StrYes, 198}, {&TFileListViewStrRes::StrNo, 199},
      {&TFileListViewStrRes::StrReset, 130}, {&TFileListViewStrRes::StrResetToDefault, 131},
      {&TFileListViewStrRes::StrActivateAll, 52}, {&TFileListViewStrRes::StrDeactivateAll, 53},
      {&TFileListViewStrRes::StrFileSingular, 10}, {&TFileListViewStrRes::StrFilePlural, 11},
      {&TFileListViewStrRes::StrFileListFileName, 269}, {&TFileListViewStrRes::StrFileListFilter, 270},
      {&TFileListViewStrRes::StrFileType, 251}, {&TFileListViewStrRes::StrFileTypes, 252},
      {&TFileListViewStrRes::StrFileFormats, 312}, {&TFileListViewStrRes::StrText, 593},
      {&TFileListViewStrRes::StrLine, 139}, {&TFileListViewStrRes::StrLines, 140},
      {&TFileListViewStrRes::StrCharacter, 419}, {&TFileListViewStrRes::StrCharacters, 420},
      {&TFileListViewStrRes::StrWord, 424}, {&TFileListViewStrRes::StrWords, 425},
      {&TFileListViewStrRes::StrSearchSubDirs, 291}, {&TFileListViewStrRes::StrSearchFolder, 542},
      {&TFileListViewStrRes::StrAddFilesFromFolder, 547}, {&TFileListViewStrRes::StrAddFiles, 540},
      {&TFileListViewStrRes::StrError, 8}, {&TFileListViewStrRes::StrDirectoryNotFound, 186},
      {&TFileListViewStrRes::StrCurrentFile, 552}, {&TFileListViewStrRes::StrCurrentFolder, 553},
      {&TFileListViewStrRes::StrSearchedFiles, 554}, {&TFileListViewStrRes::StrSearchedFolders, 555},
      {&TFileListViewStrRes::StrTargetFile, 285}, {&TFileListViewStrRes::StrFound, 556},
      {&TFileListViewStrRes::StrLastFound, 557}, {&TFileListViewStrRes::StrNumber, 392},
      {&TFileListViewStrRes::StrTotal, 390}, {&TFileListViewStrRes::StrPercentage, 399},
      {&TFileListViewStrRes::StrNote, 5}, {&TFileListViewStrRes::StrFilterMismatchQuestion, 373},
      {&TFileListViewStrRes::StrFilterMismatchQuestion2, 374}, {&TFileListViewStrRes::StrOpen, 233},
      {&TFileListViewStrRes::StrOpenContainingFolder, 292}, {&TFileListViewStrRes::StrImportFileList, 279},
      {&TFileListViewStrRes::StrExportFileList, 280}, {&TFileListViewStrRes::StrRemoveAll, 55},
      {&TFileListViewStrRes::StrRemoveSelected, 65}, {&TFileListViewStrRes::StrRemoveNotSelected, 66},
      {&TFileListViewStrRes::StrRemoveNonexistentFiles, 60}, {&TFileListViewStrRes::StrRemoveBinaryFiles, 61},
      {&TFileListViewStrRes::StrRemoveFilesWithStatus, 57}, {&TFileListViewStrRes::StrRemoveFilesWithNotStatus, 58},
      {&TFileListViewStrRes::StrCopyFilesToClipboard, 576}, {&TFileListViewStrRes::StrCopyFilePathsToClipboard, 577},
      {&TFileListViewStrRes::StrCopyAs, 580}, {&TFileListViewStrRes::StrFilter, 96},
      {&TFileListViewStrRes::StrName, 249}, {&TFileListViewStrRes::StrExtension, 316},
      {&TFileListViewStrRes::StrFormat, 313}, {&TFileListViewStrRes::StrOptions, 27},
      {&TFileListViewStrRes::StrFileProperties, 310}, {&TFileListViewStrRes::StrListProperties, 349},
      {&TFileListViewStrRes::StrInterpretAsRegex, 115}, {&TFileListViewStrRes::StrIncludeHiddenFilesAndFolders, 370},
      {&TFileListViewStrRes::StrApplyFilterOnlyForFolderSearch, 371},
      {&TFileListViewStrRes::StrApplyFilterAlsoForSingleFiles, 372},
      {&TFileListViewStrRes::StrAddFilesDialogTitle, 540}, {&TFileListViewStrRes::StrMatchCase, 112},
      {&TFileListViewStrRes::StrMatchAll, 118}, {&TFileListViewStrRes::StrMatchAllDesc, 119},
      {&TFileListViewStrRes::StrOnlyTextFiles, 596}, {&TFileListViewStrRes::StrOnlyBinaryFiles, 597},
      {&TFileListViewStrRes::StrUpdateFileListAfterFilterChange, 102}, {&TFileListViewStrRes::StrAlways, 202},
      {&TFileListViewStrRes::StrAsk, 204}, {&TFileListViewStrRes::StrNever, 203},
      {&TFileListViewStrRes::StrSettings, 12}, {&TFileListViewStrRes::StrUpdate, 35},
      {&TFileListViewStrRes::StrApplication, 74}, {&TFileListViewStrRes::StrColors, 636},
      {&TFileListViewStrRes::StrColumn, 606}, {&TFileListViewStrRes::StrColumns, 607},
      {&TFileListViewStrRes::StrCategory, 256}, {&TFileListViewStrRes::StrVisibilityAndOrder, 272},
      {&TFileListViewStrRes::StrSorting, 693}, {&TFileListViewStrRes::StrSortingAlgorithm, 694},
      {&TFileListViewStrRes::StrSortAlphabetical, 695}, {&TFileListViewStrRes::StrSortNatural, 696},
      {&TFileListViewStrRes::StrSortSystem, 697}, {&TFileListViewStrRes::StrSortRandom, 435},
      {&TFileListViewStrRes::StrIgnoreCase, 114}, {&TFileListViewStrRes::StrSortStable, 699},
      {&TFileListViewStrRes::StrAutoSort, 698}, {&TFileListViewStrRes::StrInactive, 380},
      {&TFileListViewStrRes::StrAscending, 408}, {&TFileListViewStrRes::StrDescending, 409},
      {&TFileListViewStrRes::StrReadingDocuments, 609}, {&TFileListViewStrRes::StrReadingImages, 615},
      {&TFileListViewStrRes::StrReadingCheckSums, 375}, {&TFileListViewStrRes::StrTextFileFilter, 594},
      {&TFileListViewStrRes::StrTextFiles, 595}, {&TFileListViewStrRes::StrReadingVideos, 770},
      {&TFileListViewStrRes::StrReadingAudioFiles, 753}, {&TFileListViewStrRes::StrAllFilesFilter, 616},
      {&TFileListViewStrRes::StrReadingAttributes, 358}, {&TFileListViewStrRes::StrTablesFilter, 605}};
  // The pointer to member picks the field of t to assign. Entries are not compared with the table
  // size here, so every number listed must exist in a filled table.
  for (const auto& e : entries) t.*(e.first) = R(e.second);
  // No entry is assigned to this caption, so a text set before the call is dropped.
  t.StrFolderDialogCaption.clear();

  // The two hints of the filters: "<X>" stands for the separator "/"; the
  // extension hint speaks of extensions where the name hint speaks of terms.
  const std::string desc = StrReplace(R(98), "<X>", "/") + "\n" + StrReplace(R(101), "<X>", "/");
  // Stored before the extension wording is made, and that works on a copy, so the name hint keeps
  // its general terms.
  t.StrNameFilterDesc = desc;
  std::string ext = desc;
  // The ids follow the language order listed above the message arrays: 0 is English, 1 German, 4
  // Spanish, 6 French. The searched words must match the wording of entries 98 and 101 in that
  // language, so a new translation of those entries has to be checked against them. In the other
  // languages both hints are the same text.
  switch (SprCurrentLanguage()) {
    case 0: ext = StrReplace(StrReplace(ext, "terms", "extensions"), "word", "ext"); break;
    case 1: ext = StrReplace(StrReplace(ext, "Begriffe", "Dateiendungen"), "wort", "ext"); break;
    case 4: ext = StrReplace(StrReplace(ext, "términos", "extensiones"), "palabra", "ext"); break;
    case 6: ext = StrReplace(StrReplace(ext, "termes", "extensions"), "mot", "ext"); break;
    default: break;
  }
  t.StrExtensionFilterDesc = ext;

  const SprLanguageId language = SprCurrentLanguage();
  // Keeps an id without a message from indexing past the arrays; the model then keeps its earlier
  // texts. When SprLanguageCount grows, both arrays need a text at the new id, because elements
  // without an initializer are null pointers.
  if (language >= 0 && language < SprLanguageCount) {
    Model().StrFilterRegexStopped = kFilterRegexStopped[language];
    Model().StrNameFilterRanOut = kNameFilterRanOut[language];
  }

  // Gives both lists exactly 14 elements, so the indexed writes in the loop are valid and nothing
  // remains from an earlier call.
  t.FileTypeCaptions.assign(14, "");
  t.FileTypeCaptionsPlural.assign(14, "");
  for (int32_t i = 0; i < 14; ++i) {
    // Going through the caption methods instead of the table brings in the fixed names of
    // categories 11 and 12 and the check of the table size.
    t.FileTypeCaptions[static_cast<size_t>(i)] = GetFileTypeCaption(i);
    t.FileTypeCaptionsPlural[static_cast<size_t>(i)] = GetFileTypePluralCaption(i);
  }

  TStrArray& s = StatusNames();
  // Common start of the error names. If entry 8 reads "Error" and entry 159 reads "Access denied",
  // the name becomes "Error - Access denied".
  const std::string err = R(8) + " - ";
  // Replaces the whole list with 12 names, so names added to it before are gone after this call.
  // Index 6 has the full stop of entry 164 removed, as the text is used as a label here. Index 8
  // starts with entry 206, the name at index 3, and not with the error prefix. Entry 353 at index
  // 1 is also the caption of the modification date column.
  s = {R(246), R(353), R(590), R(206), R(561), R(8), err + StrReplace(R(164), ".", ""), err + R(157),
       R(206) + " - " + R(168), err + R(159), err + R(160), err + R(161)};

  // Called after the columns, texts and status names have been filled; further up it would run
  // while some of them were still in the previous language.
  HandCaptionsToModel();

  // Custom items take part only if they name a valid entry. An index of 0, a negative one or one
  // beyond the table leaves the item's own caption in place. This comes before the menu captions
  // are refreshed below, so the new texts are ready by then.
  for (auto& item : PopUpCustomItems)
    if (item.TextIndex >= 1 && item.TextIndex < SprResCount()) item.Caption = R(item.TextIndex);

  // Releases the lock taken at the start, now that the captions are complete and before the
  // columns are updated.
  SetColumnsLocked(false);
  UpdateListColumns(true, false, false);
  // The menu keeps its items (host items and status names are read when it
  // is built); only their captions follow the language.
  SetPopupMenuCaptions();
}
