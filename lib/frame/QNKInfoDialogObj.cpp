#include "QNKInfoDialogObj.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/display.h>
#include <wx/mstream.h>
#include <wx/settings.h>

#include "HTMLPanel.h"
#include "QNKBasic.h"
#include "QNKUtf8Chars.h"
#include "QNKWebLinks.h"
#include "SprMakerUrls.h"
#include "SprResGlobal.h"
#include "StretchImage.h"
#include "VxApplication.h"
#include "VxEmbedded.h"
#include "VxLayout.h"
#include "VxServices.h"
#include "VxStdCtrls.h"

namespace {

// The built-in texts: English, German, Spanish, French.
struct T4 {
  const char* EN;
  const char* DE;
  const char* ES;
  const char* FR;
};

// 0 English, 1 German, 2 Spanish, 3 French.
int Variant(SprLanguageId ALanguage) {
  switch (ALanguage) {
    case 1: return 1;
    case 4: return 2;
    case 6: return 3;
    default: return 0;
  }
}

const char* Pick(const T4& AText, SprLanguageId ALanguage) {
  switch (Variant(ALanguage)) {
    case 1: return AText.DE;
    case 2: return AText.ES;
    case 3: return AText.FR;
    default: return AText.EN;
  }
}

std::string Link(const std::string& AAddress) { return "<a=" + AAddress + ">" + AAddress + "</a>"; }

// The maker's other programs on the software page.
struct TCatalogueRow {
  const char* ProgID;
  const char* Name;
  T4 Description;
  T4 Address;
  uint32_t Colour;  // of the generated icon, 0xRRGGBB
};

#define VX_PAGES(slug)                                                                                  \
  {                                                                                                     \
    "www.example.org/en/software/" slug, "www.example.org/de/software/" slug, "es.example.org/software/" slug, \
        "fr.example.org/logiciels/" slug                                                                \
  }

const TCatalogueRow kCatalogue[] = {
    {"VX", "Vorlix",
     {"Create new words from syllables and count letters, syllables and words.",
      "Neue Wörter aus Silben erzeugen und Buchstaben, Silben und Wörter zählen.",
      "Crear palabras nuevas a partir de sílabas y contar letras, sílabas y palabras.",
      "Créer des mots nouveaux à partir de syllabes et compter lettres, syllabes et mots."},
     VX_PAGES("vorlix"), 0x3B6FD8},
    {"TR", "Textrane",
     {"Edit many text files at once: replace, insert, delete and convert.",
      "Viele Textdateien auf einmal bearbeiten: ersetzen, einfügen, löschen und umwandeln.",
      "Editar muchos archivos de texto a la vez: reemplazar, insertar, borrar y convertir.",
      "Modifier de nombreux fichiers texte à la fois : remplacer, insérer, supprimer et convertir."},
     VX_PAGES("textrane"), 0xD84B3B},
    {"FN", "Filenamer",
     {"Rename files and folders by rules, with a preview of every new name.",
      "Dateien und Ordner nach Regeln umbenennen, mit Vorschau jedes neuen Namens.",
      "Renombrar archivos y carpetas según reglas, con vista previa de cada nombre.",
      "Renommer fichiers et dossiers selon des règles, avec aperçu de chaque nom."},
     VX_PAGES("filenamer"), 0x2E9E5B},
    {"IM", "Imagemill",
     {"Convert, scale and rotate many pictures in one go.",
      "Viele Bilder in einem Durchgang umwandeln, skalieren und drehen.",
      "Convertir, escalar y girar muchas imágenes de una vez.",
      "Convertir, redimensionner et pivoter de nombreuses images en une fois."},
     VX_PAGES("imagemill"), 0xE89A1C},
    {"HC", "Hashcheck",
     {"Compute and compare checksums of files with many hash algorithms.",
      "Prüfsummen von Dateien mit vielen Hash-Verfahren berechnen und vergleichen.",
      "Calcular y comparar sumas de verificación de archivos con muchos algoritmos.",
      "Calculer et comparer les sommes de contrôle de fichiers avec de nombreux algorithmes."},
     VX_PAGES("hashcheck"), 0x7A4FC2},
    {"CS", "Charset Scout",
     {"Find out the encoding of text files and convert between code pages.",
      "Die Kodierung von Textdateien ermitteln und zwischen Zeichensätzen umwandeln.",
      "Averiguar la codificación de archivos de texto y convertir entre páginas de códigos.",
      "Déterminer l'encodage de fichiers texte et convertir entre pages de codes."},
     VX_PAGES("charset-scout"), 0x1C8FA8},
    {"DL", "Duplilist",
     {"Find duplicate files by content and free disk space.",
      "Doppelte Dateien anhand ihres Inhalts finden und Speicherplatz freigeben.",
      "Encontrar archivos duplicados por su contenido y liberar espacio.",
      "Trouver les fichiers en double par leur contenu et libérer de l'espace."},
     VX_PAGES("duplilist"), 0xB8406E},
    {"FL", "Folderlens",
     {"List the contents of folders with sizes, dates and media information.",
      "Ordnerinhalte mit Größen, Daten und Medieninformationen auflisten.",
      "Listar el contenido de carpetas con tamaños, fechas e información multimedia.",
      "Lister le contenu des dossiers avec tailles, dates et informations multimédia."},
     VX_PAGES("folderlens"), 0x4F7F2A},
    {"TW", "Tableweaver",
     {"Convert tables between CSV, XLSX, ODS and other formats.",
      "Tabellen zwischen CSV, XLSX, ODS und weiteren Formaten umwandeln.",
      "Convertir tablas entre CSV, XLSX, ODS y otros formatos.",
      "Convertir des tableaux entre CSV, XLSX, ODS et d'autres formats."},
     VX_PAGES("tableweaver"), 0xC25E1F},
    {"LB", "Linebreaker",
     {"Unify the line breaks of text files and split or join lines.",
      "Zeilenumbrüche von Textdateien vereinheitlichen und Zeilen teilen oder verbinden.",
      "Unificar los saltos de línea de archivos de texto y dividir o unir líneas.",
      "Uniformiser les sauts de ligne de fichiers texte et couper ou joindre des lignes."},
     VX_PAGES("linebreaker"), 0x2F5D8C},
    {"RX", "Regexpad",
     {"Try out regular expressions on your own texts and see every match.",
      "Reguläre Ausdrücke an eigenen Texten ausprobieren und jeden Treffer sehen.",
      "Probar expresiones regulares con sus propios textos y ver cada coincidencia.",
      "Essayer des expressions régulières sur vos textes et voir chaque correspondance."},
     VX_PAGES("regexpad"), 0x9C2F2F},
    {"PG", "Passgen",
     {"Create secure passwords and pronounceable pass phrases.",
      "Sichere Passwörter und aussprechbare Passphrasen erzeugen.",
      "Crear contraseñas seguras y frases de contraseña pronunciables.",
      "Créer des mots de passe sûrs et des phrases de passe prononçables."},
     VX_PAGES("passgen"), 0x35855F},
    {"SC", "Sortcraft",
     {"Sort, filter and deduplicate lines of text in many ways.",
      "Textzeilen auf viele Arten sortieren, filtern und von Dubletten befreien.",
      "Ordenar, filtrar y eliminar duplicados de líneas de texto de muchas formas.",
      "Trier, filtrer et dédoublonner des lignes de texte de multiples façons."},
     VX_PAGES("sortcraft"), 0x6B6BB5},
    {"TS", "Timestamper",
     {"Change the dates of files and folders, one by one or by rules.",
      "Datumsangaben von Dateien und Ordnern ändern, einzeln oder nach Regeln.",
      "Cambiar las fechas de archivos y carpetas, uno a uno o según reglas.",
      "Modifier les dates de fichiers et dossiers, un par un ou selon des règles."},
     VX_PAGES("timestamper"), 0xA87B1C},
    {"WC", "Wordcloud Maker",
     {"Turn a text into a word cloud picture.", "Einen Text in ein Wortwolken-Bild verwandeln.",
      "Convertir un texto en una imagen de nube de palabras.", "Transformer un texte en image de nuage de mots."},
     VX_PAGES("wordcloud-maker"), 0x1F7A7A},
    {"UC", "Unicode Lookup",
     {"Look up characters, their names, codes and properties.",
      "Zeichen mit Namen, Codes und Eigenschaften nachschlagen.",
      "Consultar caracteres, sus nombres, códigos y propiedades.",
      "Rechercher des caractères, leurs noms, codes et propriétés."},
     VX_PAGES("unicode-lookup"), 0x8A3FA0},
    {"MX", "Mediatagger",
     {"Read and edit the tags of audio and video files.",
      "Tags von Audio- und Videodateien lesen und bearbeiten.",
      "Leer y editar las etiquetas de archivos de audio y vídeo.",
      "Lire et modifier les balises des fichiers audio et vidéo."},
     VX_PAGES("mediatagger"), 0xCF3F7F},
    {"DC", "Docconvert",
     {"Convert documents between DOCX, ODT, RTF, HTML and text.",
      "Dokumente zwischen DOCX, ODT, RTF, HTML und Text umwandeln.",
      "Convertir documentos entre DOCX, ODT, RTF, HTML y texto.",
      "Convertir des documents entre DOCX, ODT, RTF, HTML et texte."},
     VX_PAGES("docconvert"), 0x3F5FBF},
    {"NC", "Numconvert",
     {"Convert numbers between number systems of any base.",
      "Zahlen zwischen Zahlensystemen beliebiger Basis umrechnen.",
      "Convertir números entre sistemas de numeración de cualquier base.",
      "Convertir des nombres entre systèmes de numération de toute base."},
     VX_PAGES("numconvert"), 0x5F8F1F},
};
#undef VX_PAGES

std::string IconName(const TCatalogueRow& ARow) { return std::string("ico_") + ARow.ProgID; }

const T4 kSoftwareIntro = {
    "All of these tools by Quendral can be downloaded from our website. Click on an icon to open the page of the "
    "program; hover over it to see the address.<p>",
    "Alle diese Werkzeuge von Quendral können Sie von unserer Website herunterladen. Ein Klick auf ein Symbol öffnet "
    "die Seite des Programms; wenn Sie mit der Maus darauf zeigen, sehen Sie die Adresse.<p>",
    "Todas estas herramientas de Quendral se pueden descargar de nuestro sitio web. Haga clic en un icono para abrir "
    "la página del programa; al pasar el ratón por encima verá la dirección.<p>",
    "Tous ces outils de Quendral peuvent être téléchargés sur notre site. Cliquez sur une icône pour ouvrir la page "
    "du programme ; survolez-la pour voir l'adresse.<p>"};
const T4 kSoftwareOverview = {"www.example.org/en/software", "www.example.org/de/software",
                              "es.example.org/software", "fr.example.org/logiciels"};

const T4 kIndividualHeading1 = {"Individual Software", "Individuelle Software", "Software individual",
                                "Logiciels sur mesure"};
const T4 kIndividualText1 = {
    "We develop software that is made for your tasks, or adapt one of our programs to your needs: for Linux, "
    "Windows, macOS and the web.",
    "Wir entwickeln Software, die für Ihre Aufgaben gemacht ist, oder passen eines unserer Programme an Ihre "
    "Wünsche an: für Linux, Windows, macOS und das Web.",
    "Desarrollamos software hecho para sus tareas o adaptamos uno de nuestros programas a sus necesidades: para "
    "Linux, Windows, macOS y la web.",
    "Nous développons des logiciels conçus pour vos tâches ou adaptons l'un de nos programmes à vos besoins : pour "
    "Linux, Windows, macOS et le web."};
const T4 kIndividualHeading2 = {"Web Applications and Web Design", "Webanwendungen und Webdesign",
                                "Aplicaciones web y diseño web", "Applications web et conception web"};
const T4 kIndividualText2 = {
    "From a single page to a complete web application with a database: we plan, design and program it for you.",
    "Von der einzelnen Seite bis zur vollständigen Webanwendung mit Datenbank: Wir planen, gestalten und "
    "programmieren sie für Sie.",
    "Desde una sola página hasta una aplicación web completa con base de datos: la planificamos, diseñamos y "
    "programamos para usted.",
    "D'une simple page à une application web complète avec base de données : nous la planifions, la concevons et "
    "la programmons pour vous."};
const T4 kIndividualLink2 = {"www.example.org/web-development", "www.example.org/de/webentwicklung",
                             "es.example.org/desarrollo-web", "fr.example.org/developpement-web"};
const T4 kIndividualHeading3 = {"Further Web Services", "Weitere Webdienste", "Otros servicios web",
                                "Autres services web"};
const T4 kIndividualText3 = {
    "On our question-and-answer portal <a={{portal}}>{{portal}}</a> you can ask questions about software, "
    "computers and the web, and find answers from other users.",
    "Auf unserem Frage-und-Antwort-Portal <a={{portal}}>{{portal}}</a> können Sie Fragen zu Software, Computern und "
    "dem Web stellen und Antworten anderer Nutzer finden.",
    "En nuestro portal de preguntas y respuestas <a={{portal}}>{{portal}}</a> puede hacer preguntas sobre software, "
    "ordenadores y la web, y encontrar respuestas de otros usuarios.",
    "Sur notre portail de questions et réponses <a={{portal}}>{{portal}}</a>, vous pouvez poser des questions sur "
    "les logiciels, les ordinateurs et le web, et trouver les réponses d'autres utilisateurs."};

const T4 kLicenceHeading = {"Licence", "Lizenz", "Licencia", "Licence"};
const T4 kLicenceText = {
    "This software may be used free of charge, privately and commercially. It may be passed on unchanged and "
    "free of charge. It is provided as it is, without any warranty; the author is not liable for any damage "
    "arising from its use.",
    "Diese Software darf kostenlos privat und gewerblich genutzt werden. Sie darf unverändert und kostenlos "
    "weitergegeben werden. Sie wird ohne jede Gewährleistung bereitgestellt; der Autor haftet nicht für Schäden, "
    "die aus ihrer Nutzung entstehen.",
    "Este software puede utilizarse de forma gratuita, tanto privada como comercialmente. Puede distribuirse sin "
    "cambios y de forma gratuita. Se ofrece tal cual, sin garantía alguna; el autor no se hace responsable de los "
    "daños derivados de su uso.",
    "Ce logiciel peut être utilisé gratuitement, à titre privé comme commercial. Il peut être transmis sans "
    "modification et gratuitement. Il est fourni tel quel, sans aucune garantie ; l'auteur n'est pas responsable "
    "des dommages résultant de son utilisation."};
const T4 kAboutHeading = {"About", "Über", "Acerca de", "À propos"};
const T4 kVersionLabel = {"Version", "Version", "Versión", "Version"};
const T4 kThanksHeading = {"Thanks", "Danke", "Agradecimientos", "Remerciements"};
const T4 kThanksText = {"Many thanks to the translators of this software:", "Vielen Dank an die Übersetzer dieser Software:",
                        "Muchas gracias a los traductores de este software:",
                        "Un grand merci aux traducteurs de ce logiciel :"};

const char* const kDonationPictures[4] = {"donen", "donde", "dones", "donfr"};

// The tab caption of a page.
int32_t TabCaptionIndex(int32_t APage) {
  switch (APage) {
    case InfoPageIntroduction: return 814;
    case InfoPageBugs: return 846;
    case InfoPageSoftware: return 815;
    case InfoPageIndividual: return 849;
    case InfoPageDonate: return 850;
    case InfoPageAbout: return 852;
    default: return 0;
  }
}

// SprRes for an index the caller chose; "" outside the table.
std::string SafeRes(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= SprResCount()) return "";
  return SprRes(AIndex);
}

bool ParsePageNumber(const std::string& AName, const char* APrefix, int32_t& APage) {
  const size_t n = std::char_traits<char>::length(APrefix);
  if (AName.size() <= n || AName.compare(0, n, APrefix) != 0) return false;
  int32_t v = 0;
  if (!TryStrToInt(AName.substr(n), v) || v < InfoPageIntroduction || v > InfoPageAbout) return false;
  APage = v;
  return true;
}

wxColour FromBGR(uint32_t AColor) { return wxColour(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF); }

long FrameStyle(int32_t AFormStyle) {
  long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER;
  if (AFormStyle != InfoFormStyleNormal) style |= wxSTAY_ON_TOP;
  return style;
}

}  // namespace

// ---- pictures ------------------------------------------------------------------------

namespace {

std::vector<unsigned char> EncodeImage(const wxImage& AImage, wxBitmapType AType) {
  wxMemoryOutputStream out;
  AImage.SaveFile(out, AType);
  std::vector<unsigned char> bytes(out.GetSize() + 1, 0);
  out.CopyTo(bytes.data(), out.GetSize());
  bytes.resize(out.GetSize() + 1);
  return bytes;
}

// The icon of a program of the catalogue: its id in white on a rounded box
// of its colour, 32 x 32 pixels with an alpha channel, so that the smoothed
// edges of the box and of the letters blend with whatever lies below. (Drawn
// on the masked colour of bitmaps, the box's smoothed corners and edges came
// out as pixels between magenta and the box's colour, which no mask takes
// away.) The letters are sized in pixels to fit the box: a size in points
// grows with the desktop's font resolution and ran out of the box at 144
// pixels per inch.
wxImage DrawIcon(const TCatalogueRow& ARow) {
  constexpr int kSize = 32, kBox = 28, kInner = 24;
  wxImage img(kSize, kSize);
  img.SetRGB(wxRect(0, 0, kSize, kSize), 0, 0, 0);
  img.InitAlpha();
  std::fill_n(img.GetAlpha(), kSize * kSize, static_cast<unsigned char>(0));
  {
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(img));
    if (!gc) return img;
    gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
    const wxColour c((ARow.Colour >> 16) & 0xFF, (ARow.Colour >> 8) & 0xFF, ARow.Colour & 0xFF);
    gc->SetBrush(wxBrush(c));
    gc->SetPen(wxPen(c.ChangeLightness(70)));
    // The one-pixel frame on the middle of the box's edge pixels.
    gc->DrawRoundedRectangle(2.5, 2.5, kBox - 1, kBox - 1, 6);
    const wxString text = wxString::FromUTF8(ARow.ProgID);
    double w = 0, h = 0;
    for (int px = 17; px >= 6; --px) {
      gc->SetFont(wxFont(wxFontInfo(wxSize(0, px)).Bold().Family(wxFONTFAMILY_SWISS)), *wxWHITE);
      gc->GetTextExtent(text, &w, &h);
      if (w <= kInner && h <= kInner) break;
    }
    gc->DrawText(text, std::floor((kSize - w) / 2), std::floor((kSize - h) / 2));
  }
  return img;
}

wxImage DrawDonationPicture(int AVariant) {
  static const char* const kThanks[4] = {"Thank you!", "Danke!", "\xC2\xA1Gracias!", "Merci !"};
  wxBitmap bmp(360, 120, 24);
  wxMemoryDC dc(bmp);
  dc.SetBackground(wxBrush(wxColour(250, 244, 230)));
  dc.Clear();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(wxColour(214, 58, 74)));
  // A heart of two circles and a triangle.
  dc.DrawCircle(45, 48, 18);
  dc.DrawCircle(75, 48, 18);
  const wxPoint tri[3] = {wxPoint(28, 56), wxPoint(92, 56), wxPoint(60, 96)};
  dc.DrawPolygon(3, tri);
  dc.SetFont(wxFont(wxFontInfo(22).Bold().Family(wxFONTFAMILY_SWISS)));
  dc.SetTextForeground(wxColour(90, 60, 40));
  dc.DrawText(wxString::FromUTF8(kThanks[AVariant]), 120, 42);
  dc.SelectObject(wxNullBitmap);
  wxImage img = bmp.ConvertToImage();
  if (img.HasAlpha()) img.ClearAlpha();
  return img;
}

}  // namespace

void RegisterInfoDialogPictures() {
  // The registry keeps pointers: the data lives as long as the program.
  static std::vector<std::vector<unsigned char>> data;
  static std::vector<std::string> names;
  static std::vector<VxEmbeddedFile> files;
  static bool done = false;
  if (done) return;
  done = true;
  std::vector<std::pair<std::string, std::vector<unsigned char>>> made;
  for (const TCatalogueRow& row : kCatalogue) {
    const std::string name = IconName(row);
    if (!HasPictureResource(name)) made.emplace_back(name + ".png", EncodeImage(DrawIcon(row), wxBITMAP_TYPE_PNG));
  }
  for (int v = 0; v < 4; ++v)
    if (!HasPictureResource(kDonationPictures[v]))
      made.emplace_back(std::string(kDonationPictures[v]) + ".png",
                        EncodeImage(DrawDonationPicture(v), wxBITMAP_TYPE_PNG));
  data.reserve(made.size());
  names.reserve(made.size());
  files.reserve(made.size());
  for (auto& m : made) {
    names.push_back(m.first);
    data.push_back(std::move(m.second));
    files.push_back(VxEmbeddedFile{names.back().c_str(), data.back().data(), data.back().size() - 1});
  }
  RegisterPictureResources(files.data(), files.size());
}

// ---- layout arithmetic -----------------------------------------------------------------

void InfoDialogClientSize(size_t AHelpTextCount, int APPI, int AWorkWidth, int AWorkHeight, int& AWidth,
                          int& AHeight) {
  AHeight = AHelpTextCount <= 5 ? 600 : 650;
  AWidth = 730;
  if (APPI <= 0) APPI = DesignPPI;
  const double s = APPI / 96.0;
  const double margin = 1.4 * APPI;
  if (AHeight * s + margin >= AWorkHeight) AHeight = static_cast<int>(std::lround(AWorkHeight / s - margin));
  if (AWidth * s + margin >= AWorkWidth) AWidth = static_cast<int>(std::lround(AWorkWidth / s - margin));
  AHeight = std::max(AHeight, 1);
  AWidth = std::max(AWidth, 1);
}

void InfoDialogMinClientSize(int APPI, int AWorkWidth, int AWorkHeight, int ADecorWidth, int ADecorHeight,
                             int& AMinWidth, int& AMinHeight) {
  if (APPI <= 0) APPI = DesignPPI;
  const double s = APPI / 96.0;
  AMinWidth = static_cast<int>(std::lround(660 * s));
  AMinHeight = static_cast<int>(std::lround(500 * s));
  AMinWidth = std::max(1, std::min(AMinWidth, AWorkWidth - std::max(ADecorWidth, 0)));
  AMinHeight = std::max(1, std::min(AMinHeight, AWorkHeight - std::max(ADecorHeight, 0)));
}

// ---- the window ------------------------------------------------------------------------

TScrollBox::TScrollBox(TComponent* AOwner, wxWindow* AParent)
    : TWinControl<TFocusContainer<wxScrolledWindow>>(AOwner, AParent, wxID_ANY, wxDefaultPosition, wxSize(ScaleDesign(200), ScaleDesign(200)),
                                    wxVSCROLL | wxBORDER_NONE) {
  SetScrollRate(0, 1);
  ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
  m_container.EnableSelfFocus();
  SetCanFocus(true);
  Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
    if (CanScroll()) SetFocus();
    e.Skip();
  });
  auto focusChanged = [this](wxFocusEvent& e) {
    Refresh();
    e.Skip();
  };
  Bind(wxEVT_SET_FOCUS, focusChanged);
  Bind(wxEVT_KILL_FOCUS, focusChanged);
}

int TScrollBox::VertPosition() const { return GetViewStart().y; }

void TScrollBox::SetVertPosition(int APosition) { Scroll(-1, std::max(APosition, 0)); }

int TScrollBox::VertRange() const { return std::max(GetVirtualSize().y - GetClientSize().y, 0); }

void TScrollBox::OnDraw(wxDC& ADC) {
  // The focus mark: a dotted frame in the margin around the page's text.
  if (!HasFocus()) return;
  const wxSize cs = GetClientSize();
  const wxPoint at = CalcUnscrolledPosition(wxPoint(2, 2));
  ADC.SetBrush(*wxTRANSPARENT_BRUSH);
  ADC.SetPen(wxPen(GetForegroundColour(), 1, wxPENSTYLE_DOT));
  ADC.DrawRectangle(at.x, at.y, std::max(cs.x - 4, 0), std::max(cs.y - 4, 0));
}

void TScrollBox::SetFocus() {
  // The box itself takes the focus (it holds no control that would).
  if (CanScroll()) wxWindow::SetFocus();
}

bool TScrollBox::ScrollKey(int AKeyCode) {
  const int line = std::max(GetCharHeight(), 1);
  const int page = std::max(GetClientSize().y - line, line);
  const int pos = VertPosition();
  int to = pos;
  switch (AKeyCode) {
    case WXK_UP: case WXK_NUMPAD_UP: to = pos - line; break;
    case WXK_DOWN: case WXK_NUMPAD_DOWN: to = pos + line; break;
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: to = pos - page; break;
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: to = pos + page; break;
    case WXK_HOME: case WXK_NUMPAD_HOME: to = 0; break;
    case WXK_END: case WXK_NUMPAD_END: to = VertRange(); break;
    default: return false;
  }
  to = std::clamp(to, 0, VertRange());
  if (to != pos) {
    SetVertPosition(to);
    Refresh();
  }
  return true;
}

TInfoDialogForm::TInfoDialogForm(TComponent* AOwner, long AStyle)
    : TWinControl<wxFrame>(AOwner, nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, AStyle) {
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    e.Skip();
    FireEvent(OnResize, this);
  });
}

void TInfoDialogForm::LayoutPage(TScrollBox* ABox) {
  if (!ABox || ABox->GetClientSize().x <= 0 || ABox->GetClientSize().y <= 0) return;
  auto* panel = dynamic_cast<THTMLPanel*>(FindComponent("hp" + std::to_string(ABox->Tag())));
  if (!panel) return;
  // The panel stands 15 pixels inside the box on every side, as wide as
  // the box allows; its height follows its content.
  const int spacing = ScaleDesign(15);
  const int width = std::max(ABox->GetClientSize().x - 2 * spacing, 1);
  const wxPoint at = ABox->CalcScrolledPosition(wxPoint(spacing, spacing));
  panel->SetSize(at.x, at.y, width, panel->GetSize().y);
  panel->Changed();
  ABox->SetVirtualSize(ABox->GetClientSize().x, panel->GetSize().y + 2 * spacing);
}

// ---- the component ---------------------------------------------------------------------

TInfoDialogObj::TInfoDialogObj(TComponent* AOwner) : TComponent(AOwner) {}

namespace {
// Frees the window. The pages go first, while the page control is whole:
// removing a page reports a page change to it.
void DestroyInfoWindow(TInfoDialogForm* AWindow) {
  AWindow->OnResize = nullptr;
  if (auto* pc = dynamic_cast<TPageControl*>(AWindow->FindComponent("pc"))) pc->DeleteAllPages();
  AWindow->Destroy();
}
}  // namespace

TInfoDialogObj::~TInfoDialogObj() {
  if (FWindow) {
    TInfoDialogForm* w = FWindow;
    FWindow = nullptr;
    w->SetOwner(nullptr);
    DestroyInfoWindow(w);
  }
}

void TInfoDialogObj::SetLanguage(SprLanguageId ALanguage) {
  FLanguage = ALanguage;
  if (FWindow) ApplyLanguage();
}

void TInfoDialogObj::SetWindowFormStyle(int32_t AStyle) {
  FWindowFormStyle = AStyle;
  if (!FWindow) return;
  long style = FWindow->GetWindowStyleFlag();
  style = (AStyle != InfoFormStyleNormal) ? (style | wxSTAY_ON_TOP) : (style & ~wxSTAY_ON_TOP);
  FWindow->SetWindowStyleFlag(style);
}

void TInfoDialogObj::ShowDialog(int32_t APage) {
  if (FWindow) {
    FWindow->Show();
    FWindow->Raise();
    auto* pc = dynamic_cast<TPageControl*>(FWindow->FindComponent("pc"));
    auto* tab = dynamic_cast<TTabSheet*>(FWindow->FindComponent("tab" + std::to_string(APage)));
    if (pc && tab) {
      const int index = pc->FindPage(tab);
      if (index >= 0) pc->SetActivePageIndex(index);
    }
    return;
  }
  RegisterInfoDialogPictures();
  auto* w = new TInfoDialogForm(this, FrameStyle(FWindowFormStyle));
  FWindow = w;
  w->SetName("InfoDialog");

  const wxRect work = wxGetClientDisplayRect();
  int cw = 0, ch = 0;
  InfoDialogClientSize(HelpTexts.size(), ScreenPPI(), work.width, work.height, cw, ch);
  // The least size is 660 x 500 wherever the window fits the work area with
  // it (a client fitted lower than that grows to it); only on a work area
  // too small for it is it lowered, so that the window never stands past
  // the screen's edge, where no one could reach its lower part.
  const wxSize decor = w->GetSize() - w->GetClientSize();
  int minW = 0, minH = 0;
  InfoDialogMinClientSize(ScreenPPI(), work.width, work.height, decor.x, decor.y, minW, minH);
  w->SetMinClientSize(wxSize(minW, minH));
  w->SetClientSize(std::max(ScaleDesign(cw), minW), std::max(ScaleDesign(ch), minH));

  auto* header = new TStretchImage(w, w);
  header->SetName("headerimg");
  header->DrawBorderBottom = true;
  header->SetAlign(alTop);
  auto* pc = new TPageControl(w, w);
  pc->SetName("pc");
  TBorderSpacing bs;
  bs.Top = ScaleDesign(10);
  bs.Left = ScaleDesign(5);
  bs.Right = ScaleDesign(5);
  bs.Bottom = ScaleDesign(5);
  SetBorderSpacing(pc, bs);
  pc->SetAlign(alClient);
  const wxColour links = FromBGR(ColorLinks);
  for (int32_t page = InfoPageIntroduction; page <= InfoPageAbout; ++page) {
    const std::string n = std::to_string(page);
    auto* tab = new TTabSheet(w, pc);
    tab->SetName("tab" + n);
    auto* sb = new TScrollBox(w, tab);
    sb->SetName("sb" + n);
    sb->SetTag(page);
    // Never smaller than its scroll bar needs (the toolkit complains otherwise).
    TSizeConstraints minimum;
    minimum.MinWidth = 50;
    minimum.MinHeight = 50;
    SetConstraints(sb, minimum);
    sb->SetAlign(alClient);
    auto* hp = new THTMLPanel(w, sb);
    hp->SetName("hp" + n);
    hp->SetSize(750, 100);
    hp->LinkColor = links;
    hp->TransparentColorBitmapRes = wxColour(255, 0, 255);
    hp->ParagraphHeight = 12;
    hp->ParagraphHeight2 = 6;
    hp->SetTag(page);
    hp->SetAutoSize(true);
    // A click into the page's text gives the page the focus, for its keys.
    hp->Bind(wxEVT_LEFT_DOWN, [sb](wxMouseEvent& e) {
      if (sb->CanScroll()) sb->SetFocus();
      e.Skip();
    });
    hp->OnMouseWheel = [this](TComponent* s, TShiftState sh, int d, wxPoint p, bool& h) {
      PanelMouseWheel(s, sh, d, p, h);
    };
    sb->Bind(wxEVT_SIZE, [w, sb](wxSizeEvent& e) {
      e.Skip();
      w->LayoutPage(sb);
    });
    if (page == APage) pc->SetActivePageIndex(pc->GetPageCount() - 1);
  }
  // Tab and Shift+Tab go between the tab strip and a page that scrolls:
  // the toolkit's Tab went from the tab strip to the next control of the
  // window, and the window has none, so no key reached the page.
  // A page with the focus takes its keys (a click into it gives it the
  // focus too). They are taken here, before the toolkit hands them on: as
  // key presses they never reached the page.
  w->Bind(wxEVT_CHAR_HOOK, [pc](wxKeyEvent& e) {
    if (auto* box = dynamic_cast<TScrollBox*>(wxWindow::FindFocus()))
      if (e.GetModifiers() == wxMOD_NONE && box->ScrollKey(e.GetKeyCode())) return;
    if (e.GetKeyCode() == WXK_TAB && (e.GetModifiers() & ~wxMOD_SHIFT) == 0) {
      wxWindow* focus = wxWindow::FindFocus();
      TScrollBox* box = nullptr;
      if (wxWindow* page = pc->GetCurrentPage())
        for (wxWindow* c : page->GetChildren())
          if (auto* b = dynamic_cast<TScrollBox*>(c)) box = b;
      if (box && box->CanScroll() && (focus == pc || focus == box)) {
        if (focus == pc)
          box->SetFocus();
        else
          pc->SetFocus();
        return;
      }
    }
    e.Skip();
  });
  w->OnResize = [this](TComponent*) { FormResize(); };
  w->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { FormClose(); });
  ApplyLanguage();
  w->CentreOnScreen();
  w->Show();
}

void TInfoDialogObj::ApplyLanguage() {
  TInfoDialogForm* w = FWindow;
  if (!w) return;
  w->SetTitle(StrToWx(SprRes(844)));
  for (int i = 0; i < w->ComponentCount(); ++i) {
    TComponent* c = w->Components(i);
    int32_t page = 0;
    if (auto* tab = dynamic_cast<TTabSheet*>(c)) {
      if (ParsePageNumber(tab->Name(), "tab", page)) tab->SetCaption(SprRes(TabCaptionIndex(page)));
    } else if (auto* hp = dynamic_cast<THTMLPanel*>(c)) {
      hp->URLAppendix = ProgURLRef;
      hp->URLAppendixForURLPart = MakerDomainName;
      if (ParsePageNumber(hp->Name(), "hp", page)) hp->SetHTML(GetPageHTML(page));
    }
  }
  if (auto* header = dynamic_cast<TStretchImage*>(w->FindComponent("headerimg"))) {
    wxImage img;
    if (OnFetchHeaderImage) OnFetchHeaderImage(FLanguage, img);
    if (img.IsOk()) {
      header->SetPicture(img);
      header->SetSize(header->GetSize().x, header->OriginalImageHeight() + 1);
      header->Show();
    } else {
      header->SetPicture(wxImage());
      header->Hide();
    }
  }
  Realign(w);
  for (int i = 0; i < w->ComponentCount(); ++i)
    if (auto* sb = dynamic_cast<TScrollBox*>(w->Components(i))) w->LayoutPage(sb);
  w->Refresh();
}

void TInfoDialogObj::FormClose() {
  TInfoDialogForm* w = FWindow;
  FWindow = nullptr;
  if (!w) return;
  DestroyInfoWindow(w);
}

void TInfoDialogObj::FormResize() {
  if (FWindow) FWindow->Refresh();
}

void TInfoDialogObj::PanelMouseWheel(TComponent* Sender, TShiftState, int AWheelDelta, wxPoint, bool&) {
  auto* panel = dynamic_cast<THTMLPanel*>(Sender);
  if (!panel || !FWindow) return;
  if (auto* sb = dynamic_cast<TScrollBox*>(FWindow->FindComponent("sb" + std::to_string(panel->Tag()))))
    sb->SetVertPosition(sb->VertPosition() - AWheelDelta);
}

// ---- page composition ------------------------------------------------------------------

std::string TInfoDialogObj::GetPageHTML(int32_t APage) const {
  const SprLanguageId lang = FLanguage;
  const int v = Variant(lang);
  std::string s;
  auto heading = [&](const std::string& AText) { s += "<b>" + AText + "</b><p2>"; };
  switch (APage) {
    case InfoPageIntroduction: {
      if (!HelpTexts.empty()) {
        heading(SprRes(814));
        for (int32_t i : HelpTexts) s += SafeRes(i) + "<p>";
      }
      if (HasBatchVersion) {
        static const char* const kSuffix[4] = {"-script-control", "-skriptsteuerung", "-control-de-script",
                                               "-controle-de-script"};
        const std::string a = ProgWebsite + kSuffix[v];
        heading(SprRes(874));
        s += StrReplace(SprRes(875), "<X>", Link(a)) + "<p>";
      }
      heading(SprRes(876));
      s += SprRes(877) + "<p>" + SprRes(878);
      break;
    }
    case InfoPageBugs:
      heading(SprRes(879));
      s += SprRes(880) + "<p>" + SprRes(881) + "<p>" + SprRes(882);
      break;
    case InfoPageSoftware: {
      heading(v == 3 ? "Logiciels" : "Software");
      s += Pick(kSoftwareIntro, lang);
      const std::string own = UTF8UpperCase(ProgID);
      for (const TCatalogueRow& row : kCatalogue) {
        if (own == row.ProgID) continue;
        const std::string address = Pick(row.Address, lang);
        s += "<setstartx=0><remy><movey=3><hint=" + address + "><a=" + address + "><img=" + IconName(row) +
             "></a></hint><setremy><setstartx=55><b>" + row.Name + "</b><br>" + Pick(row.Description, lang) + "<p>";
      }
      s += "<setstartx=0>" + Link(Pick(kSoftwareOverview, lang));
      break;
    }
    case InfoPageIndividual: {
      const TProgWebsites none;
      heading(Pick(kIndividualHeading1, lang));
      s += std::string(Pick(kIndividualText1, lang)) + "<p2>" + Link(GetWebLinkAddress(9, lang, none)) + "<p>";
      heading(Pick(kIndividualHeading2, lang));
      s += std::string(Pick(kIndividualText2, lang)) + "<p2>" + Link(Pick(kIndividualLink2, lang)) + "<p>";
      heading(Pick(kIndividualHeading3, lang));
      s += StrReplace(Pick(kIndividualText3, lang), "{{portal}}", SprMakerUrl(smuPortal)) + "<p2>" +
           Link(GetWebLinkAddress(11, lang, none));
      break;
    }
    case InfoPageDonate:
      heading(SprRes(850));
      s += std::string("<img=") + kDonationPictures[v] + "><p>" + Link(GetWebLinkAddress(0, lang, TProgWebsites{}));
      break;
    case InfoPageAbout: {
      heading(Pick(kLicenceHeading, lang));
      s += std::string(Pick(kLicenceText, lang)) + "<p>";
      heading(Pick(kAboutHeading, lang));
      if (!ProgName.empty()) s += "<b>" + ProgName + "</b><br>";
      if (!ProgVersion.empty()) s += std::string(Pick(kVersionLabel, lang)) + " " + ProgVersion + "<br>";
      std::string years = ProgYear;
      if (!ProgCompilationYear.empty() && ProgCompilationYear != ProgYear)
        years = years.empty() ? ProgCompilationYear : years + "-" + ProgCompilationYear;
      s += "\xC2\xA9 " + (years.empty() ? std::string() : years + " ") + "Quendral<br>" +
           Link(SprMakerUrl(smuHome));
      if (!FInfoThanks.empty()) {
        s += "<p>";
        heading(Pick(kThanksHeading, lang));
        s += std::string(Pick(kThanksText, lang)) + "<p2>";
        for (size_t i = 0; i < FInfoThanks.size(); ++i) s += (i ? "<br>" : "") + FInfoThanks[i];
      }
      break;
    }
    default:
      break;
  }
  return s;
}
