// Every file-information reader against every format the readers know: a
// sample of each format (made by ffmpeg, lame, flac, oggenc, opusenc,
// wavpack, ImageMagick and Python's zipfile, or built here byte for byte),
// plus an empty file, a text file and random bytes, is given to each reader
// under each of the reader's own extensions and under an extension that no
// reader claims (so that only the detection by content can find it).
//
// A reader given a file that is not its format returns False, so that the
// detection by content runs and finds the real format; it never reports
// success having read nothing. A file that is its format is read under every
// one of its own extensions, and under any name when its first bytes tell it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "QNKAudioInfo.h"
#include "QNKAudioInfoFLAC.h"
#include "QNKAudioInfoMONKEY.h"
#include "QNKAudioInfoWAV.h"
#include "QNKAudioInfoWAVPACK.h"
#include "QNKDocumentInfo.h"
#include "QNKDocumentInfoPDF.h"
#include "QNKImageInfo.h"
#include "QNKMediaInfoASF.h"
#include "QNKMediaInfoMP4.h"
#include "QNKMediaInfoMatroska.h"
#include "QNKMediaInfoOGG.h"
#include "QNKMediaInfoRM.h"
#include "QNKTextInfo.h"
#include "QNKVideoInfo.h"
#include "audio_fixtures.h"
#include "peer_tools.h"
#include "test_pdf_build.h"

namespace {

using audiofix::BE16;
using audiofix::BE32;
using audiofix::LE16;
using audiofix::LE32;
using audiofix::Zeros;

// What one reader family makes of a sample: the format member it reports and
// the extensions under which it reads it. "*" reads it under any name (its
// first bytes tell the format); a list reads it only under those names (the
// format has no signature the detection knows, or only the extension's
// reader accepts this container); empty: never its format.
struct TExpect {
  int Format = 0;
  const char* Exts = "";
};

struct TSample {
  std::string Name;  // the file in the sample folder
  TExpect Image, Audio, Video, Doc;
  int Text = 0;  // 1 text, 0 binary, -1 either
  // The container or stream reader that reads it (mp4 asf ogg rm mkv pdf flac
  // wav wv ape).
  std::string Container = "";
};

constexpr const char* kIsoVideoExts = "mp4v mp4 mov m4v f4v divx 3gpp 3gp 3g2";

// Every sample, with what each family reads in it.
std::vector<TSample> Samples() {
  const TExpect none;
  auto any = [](int f) { return TExpect{f, "*"}; };
  return {
      // Images.
      {"png.png", any(iifPNG), none, none, none, 0},
      {"jpg.jpg", any(iifJPG), none, none, none, 0},
      {"gif.gif", any(iifGIF), none, none, none, 0},
      {"bmp.bmp", any(iifBMP), none, none, none, 0},
      {"tif.tif", any(iifTIFF), none, none, none, 0},
      {"webp.webp", any(iifWEBP), none, none, none, 0},
      {"ico.ico", any(iifICO), none, none, none, 0},
      {"psd.psd", any(iifPSD), none, none, none, 0},
      {"tga.tga", {iifTGA, "tga"}, none, none, none, 0},
      {"ppm.ppm", any(iifPPM), none, none, none, 0},
      {"pbm.pbm", any(iifPBM), none, none, none, 1},
      {"xpm.xpm", any(iifXPM), none, none, none, 1},
      {"xbm.xbm", {iifXBM, "xbm"}, none, none, none, 1},
      {"jp2.jp2", any(iifJ2K), none, none, none, 0},
      {"avif.avif", any(iifAVIF), none, none, none, 0, "mp4"},
      {"heic.heic", any(iifHEIF), none, none, none, 0, "mp4"},  // ImageMagick writes the brand "heic"
      {"mng.mng", any(iifMNG), none, none, none, 0},
      {"jng.jng", any(iifJNG), none, none, none, 0},
      {"pam.pam", any(iifPAM), none, none, none, -1},
      {"pfm.pfm", any(iifPFM), none, none, none, 0},
      // Audio.
      {"mp3.mp3", none, any(aifMP3), none, none, 0},
      {"mp2.mp2", none, {aifMP3, "mp3 mp2 mp1"}, none, none, 0},
      {"flac.flac", none, any(aifFLAC), none, none, 0, "flac"},
      {"vorbis.ogg", none, any(aifOGG), any(vifOGV), none, 0, "ogg"},
      {"opus.opus", none, any(aifOGG), any(vifOGV), none, 0, "ogg"},
      {"speex.spx", none, any(aifOGG), any(vifOGV), none, 0, "ogg"},
      {"wav.wav", none, any(aifWAV), none, none, 0, "wav"},
      {"wma.wma", none, any(aifWMA), any(vifWMV), none, 0, "asf"},
      {"wv.wv", none, any(aifWV), none, none, 0, "wv"},
      {"ape.ape", none, any(aifAPE), none, none, 0, "ape"},
      {"m4a.m4a", none, any(aifM4A), {vifMP4, kIsoVideoExts}, none, 0, "mp4"},
      {"mka.mka", none, any(aifMKA), any(vifMKV), none, 0, "mkv"},
      {"aac.aac", none, any(aifAAC), none, none, 0},
      {"ac3.ac3", none, any(aifAC3), none, none, 0},
      {"mid.mid", none, any(aifMIDI), none, none, 0},
      {"ra.ra", none, any(aifRM), any(vifRM), none, 0, "rm"},
      // Video (with a sound track, which the audio reader reads where it
      // knows the container).
      {"avi.avi", none, none, any(vifAVI), none, 0},
      {"mp4.mp4", none, any(aifM4A), any(vifMP4), none, 0, "mp4"},
      {"mov.mov", none, {aifM4A, "m4b m4a"}, any(vifMP4), none, 0, "mp4"},
      {"3gp.3gp", none, {aifM4A, "m4b m4a"}, any(vifMP4), none, 0, "mp4"},
      {"mkv.mkv", none, any(aifMKA), any(vifMKV), none, 0, "mkv"},
      {"webm.webm", none, any(aifMKA), any(vifMKV), none, 0, "mkv"},
      {"wmv.wmv", none, any(aifWMA), any(vifWMV), none, 0, "asf"},
      {"flv.flv", none, none, any(vifFLV), none, 0},
      {"ogv.ogv", none, any(aifOGG), any(vifOGV), none, 0, "ogg"},
      {"mpg.mpg", none, none, any(vifMPG), none, 0},
      {"rm.rm", none, any(aifRM), any(vifRM), none, 0, "rm"},
      // Documents.
      {"pdf.pdf", none, none, none, any(difPDF), -1, "pdf"},
      {"rtf.rtf", none, none, none, any(difRTF), 1},
      {"html.html", none, none, none, {difHTML, "html htm"}, 1},
      {"docx.docx", none, none, none, {difDOCX, "docx"}, 0},
      {"odt.odt", none, none, none, {difODT, "odt"}, 0},
      {"epub.epub", none, none, none, {difEPUB, "epub"}, 0},
      {"doc.doc", none, none, none, {difDOC, "doc"}, 0},
      // No format.
      {"empty", none, none, none, none, 1},
      {"text.txt", none, none, none, none, 1},
      {"random.bin", none, none, none, none, 0},
  };
}

// Two seconds of a small test picture and of a tone.
const std::string kFF = "ffmpeg -nostdin -v error -y ";
const std::string kPic = "-f lavfi -i testsrc=size=64x48:rate=25:duration=1 ";
const std::string kTone = "-f lavfi -i sine=frequency=440:duration=1 ";

// The scripts that make the samples with outside programs, run side by side.
std::vector<std::string> SampleScripts() {
  return {
      // Images.
      "convert -size 16x12 gradient:red-blue png.png; convert png.png jpg.jpg; convert png.png gif.gif;"
      "convert png.png bmp.bmp; convert png.png tif.tif; convert png.png webp.webp; convert png.png ico.ico;"
      "convert png.png psd.psd; convert png.png tga.tga; convert png.png ppm.ppm;"
      "convert png.png -monochrome -compress none pbm.pbm; convert png.png -colors 4 xpm.xpm;"
      "convert png.png -monochrome xbm.xbm; convert png.png jp2.jp2; convert png.png avif.avif;"
      "convert png.png heic.heic; convert png.png mng.mng; convert png.png jng.jng; convert png.png pam.pam;"
      "convert png.png pfm.pfm",
      // Audio.
      kFF + kTone +
          "wav.wav; lame --quiet -b 128 wav.wav mp3.mp3; flac -s -f -o flac.flac wav.wav;"
          "oggenc -Q -o vorbis.ogg wav.wav; opusenc --quiet wav.wav opus.opus; wavpack -q -y wav.wav -o wv.wv",
      kFF + kTone + "-c:a wmav2 -f asf wma.wma; " + kFF + kTone + "-c:a aac m4a.m4a; " + kFF + kTone +
          "-c:a libvorbis mka.mka; " + kFF + kTone + "-c:a aac -f adts aac.aac; " + kFF + kTone + "-c:a ac3 ac3.ac3; " +
          kFF + kTone + "-ar 8000 -ac 1 -c:a real_144 -f rm ra.ra; " + kFF + kTone +
          "-ar 16000 -c:a libspeex speex.spx; " + kFF + kTone + "-ac 2 -b:a 192k -c:a mp2 mp2.mp2",
      // Video.
      kFF + kPic + kTone + "-c:v mpeg4 -c:a pcm_s16le avi.avi; " + kFF + kPic + kTone +
          "-c:v mpeg4 -c:a aac mp4.mp4; " + kFF + kPic + kTone + "-c:v mpeg4 -c:a aac mov.mov; " + kFF + kPic + kTone +
          "-c:v mpeg4 -c:a libvorbis mkv.mkv",
      kFF + kPic + kTone + "-c:v libvpx -deadline realtime -cpu-used 8 -c:a libvorbis webm.webm; " + kFF +
          "-f lavfi -i testsrc=size=176x144:rate=25:duration=1 " + kTone + "-c:v h263 -c:a aac 3gp.3gp; " + kFF + kPic +
          kTone + "-c:v wmv2 -c:a wmav2 wmv.wmv; " + kFF + kPic + kTone + "-c:v flv1 -c:a libmp3lame -ar 44100 flv.flv",
      kFF + kPic + kTone + "-c:v libtheora -c:a libvorbis ogv.ogv; " + kFF + kPic + kTone +
          "-c:v mpeg1video -c:a mp2 -f mpeg mpg.mpg; " + kFF + kPic + kTone + "-c:v rv10 -c:a ac3 -f rm rm.rm",
      "python3 mkzip.py",
  };
}

// Writes the office documents: the parts the readers look for, zipped.
const char* kZipScript =
    "import zipfile\n"
    "core = '<?xml version=\"1.0\"?><cp:coreProperties xmlns:cp=\"x\" xmlns:dc=\"y\"><dc:title>T</dc:title>'"
    " '</cp:coreProperties>'\n"
    "with zipfile.ZipFile('docx.docx', 'w') as z:\n"
    "    z.writestr('[Content_Types].xml', '<Types/>')\n"
    "    z.writestr('docProps/core.xml', core)\n"
    "with zipfile.ZipFile('odt.odt', 'w') as z:\n"
    "    z.writestr('mimetype', 'application/vnd.oasis.opendocument.text')\n"
    "    z.writestr('meta.xml', '<office:document-meta><office:meta><dc:title>T</dc:title></office:meta>'"
    " '</office:document-meta>')\n"
    "with zipfile.ZipFile('epub.epub', 'w') as z:\n"
    "    z.writestr('mimetype', 'application/epub+zip')\n"
    "    z.writestr('META-INF/container.xml', '<container><rootfiles><rootfile full-path=\"c.opf\"/></rootfiles>'"
    " '</container>')\n"
    "    z.writestr('c.opf', '<package><metadata><dc:title>T</dc:title></metadata></package>')\n";

void WriteBytes(const std::string& APath, const std::string& ABytes) {
  std::ofstream(APath, std::ios::binary) << ABytes;
}

// The samples built here.
void BuildSamples(const peer::TTempDir& ADir) {
  auto put = [&](const std::string& AName, const std::string& ABytes) { WriteBytes(ADir.File(AName), ABytes); };
  put("mid.mid",
      "MThd" + BE32(6) + BE16(0) + BE16(1) + BE16(96) + "MTrk" + BE32(4) + std::string("\x00\xFF\x2F\x00", 4));
  put("ape.ape", std::string("MAC ") + LE16(3990) + LE16(0) + LE32(52) + LE32(24) + Zeros(36) + LE16(2000) + LE16(0) +
                     LE32(73728) + LE32(1000) + LE32(10) + LE16(16) + LE16(2) + LE32(44100) + Zeros(1000));
  vtest::PdfBuilder pdf;
  pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Obj(3, "<< /Type /Page /Parent 2 0 R >>");
  pdf.Obj(4, "<< /Title (Sample) >>");
  pdf.ClassicXRef("<< /Size 5 /Root 1 0 R /Info 4 0 R >>");
  put("pdf.pdf", pdf.Data);
  put("rtf.rtf", "{\\rtf1\\ansi{\\info{\\title Sample}{\\author Me}}\\pard Text\\par}");
  put("html.html",
      "<!DOCTYPE html>\n<html lang=\"en\"><head><title>Sample</title>"
      "<meta name=\"author\" content=\"Me\"></head><body><p>Text</p></body></html>\n");
  // A compound file header (the signature, then a sector of zeros) as Word
  // files begin.
  put("doc.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + Zeros(1016));
  put("mkzip.py", kZipScript);
  put("empty", "");
  put("text.txt", "A plain text file.\nIt has two lines and no markup at all.\n");
  std::mt19937 gen(72);
  std::string random(4096, '\0');
  for (char& c : random) c = static_cast<char>(gen() & 0xFF);
  put("random.bin", random);
}

// What a read gave: the result, the format reported and the main values
// read, as one text.
struct TRead {
  bool Ok = false;
  int Format = 0;
  std::string Values;
  std::string Error;
  // Every field of the reader as a new object has it, but the file's name
  // (and the artist and title an audio file's name gives).
  bool AsNew = false;
};

// Whether every field of AReader (compared as a whole object, so that a
// field added to the class is compared too) equals a new object's, the
// file name and what ASetName fills from it aside.
template <class TReader>
bool AsNew(const TReader& AReader, const std::function<void(TReader&)>& ASetName) {
  TReader fresh;
  ASetName(fresh);
  return AReader == fresh;
}

// One reader family: its name, its extensions, the expectation it has of a
// sample and the read.
struct TFamily {
  std::string Name;
  std::vector<std::string> Exts;
  std::function<TExpect(const TSample&)> Expect;
  std::function<TRead(const std::string&)> Read;
};

std::vector<std::string> Words(const std::string& AText) {
  std::istringstream in(AText);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

std::vector<TFamily> Families() {
  return {
      {"image",
       Words("jpg jpeg jpe jif jfif png mng jng bmp dip gif tiff tif dng cr2 ico cur psd pdd pbm pgm ppm pnm pam pfm "
             "webp icns tga jp2 j2k j2c jpc jpx jpm jxl xbm xpm heif heic avif cr3"),
       [](const TSample& s) { return s.Image; },
       [](const std::string& f) {
         TImageInfo i;
         const bool r = i.ReadFromFile(f);
         return TRead{r, int(i.Format),
                      std::to_string(i.Width) + "x" + std::to_string(i.Height) + " " + std::to_string(i.ColorDepth),
                      i.Error, AsNew<TImageInfo>(i, [&](TImageInfo& n) { n.FileName = f; })};
       }},
      {"audio", Words("wv wma wave wav bwf spx opus ogg ra mp3 mp2 mp1 m4b m4a flac ape ac3 aac mid mka"),
       [](const TSample& s) { return s.Audio; },
       [](const std::string& f) {
         TAudioInfo i;
         const bool r = i.ReadFromFile(f);
         return TRead{r, int(i.Format),
                      std::to_string(i.DurationExact) + " s " + std::to_string(i.SampleRate) + " Hz " +
                          std::to_string(int(i.Channels)) + " " + std::to_string(i.BitRate) + " kbit/s",
                      i.Error, AsNew<TAudioInfo>(i, [&](TAudioInfo& n) {
                        n.FileName = f;
                        SplitArtistTitleFromFileName(f, n.Artist, n.Title);
                      })};
       }},
      {"video", Words("wmv webm rv rmvb rm ogv mpg mpeg mp4v mp4 mov mkv m4v flv f4v divx avi 3gpp 3gp 3g2"),
       [](const TSample& s) { return s.Video; },
       [](const std::string& f) {
         TVideoInfo i;
         const bool r = i.ReadFromFile(f);
         return TRead{r, int(i.Format),
                      std::to_string(i.Width) + "x" + std::to_string(i.Height) + " " + std::to_string(i.DurationExact) +
                          " s " + std::to_string(i.FramesPerSecond) + " fps",
                      i.Error, AsNew<TVideoInfo>(i, [](TVideoInfo&) {})};
       }},
      {"document", Words("rtf pdf odt html htm epub docx doc"), [](const TSample& s) { return s.Doc; },
       [](const std::string& f) {
         TDocumentInfo i;
         const bool r = i.ReadFromFile(f);
         return TRead{r, int(i.Format), i.MetaTitle + " / " + i.MetaAuthor + " / " + std::to_string(i.PageCount),
                      i.Error, AsNew<TDocumentInfo>(i, [&](TDocumentInfo& n) { n.FileName = f; })};
       }},
  };
}

bool HasWord(const char* AList, const std::string& AWord) {
  for (const std::string& w : Words(AList))
    if (w == AWord) return true;
  return false;
}

class ReaderFormats : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Dir = new peer::TTempDir;
    std::string missing;
    ToolsMissing = !peer::HaveTools("ffmpeg lame flac oggenc opusenc wavpack convert python3", missing) ? missing : "";
    if (!ToolsMissing.empty()) return;
    BuildSamples(*Dir);
    Made = peer::MakeAll(*Dir, SampleScripts());
  }
  static void TearDownTestSuite() {
    delete Dir;
    Dir = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(ToolsMissing.empty()) << "missing programs: " << ToolsMissing;
    for (size_t i = 0; i < Made.size(); ++i) ASSERT_TRUE(Made[i]) << "sample script " << i << " failed";
    for (const TSample& s : Samples()) ASSERT_TRUE(std::filesystem::exists(Dir->File(s.Name))) << s.Name;
  }
  // A copy of the sample under another name, in a folder of its own.
  static std::string Named(const TSample& ASample, const std::string& AExt) {
    const std::string folder = Dir->File("as_" + AExt);
    std::filesystem::create_directories(folder);
    const std::string stem = ASample.Name.substr(0, ASample.Name.find('.'));
    const std::string to = folder + "/" + stem + "." + AExt;
    if (!std::filesystem::exists(to)) std::filesystem::copy_file(Dir->File(ASample.Name), to);
    return to;
  }
  static peer::TTempDir* Dir;
  static std::vector<bool> Made;
  static std::string ToolsMissing;
};
peer::TTempDir* ReaderFormats::Dir = nullptr;
std::vector<bool> ReaderFormats::Made;
std::string ReaderFormats::ToolsMissing;

// The image, audio, video and document readers, each given every sample
// under each of its extensions and under ".bin", which no reader claims.
TEST_F(ReaderFormats, EveryReaderAgainstEveryFormat) {
  for (const TFamily& fam : Families()) {
    std::map<std::string, std::set<std::string>> refused;  // sample -> names refused
    std::vector<std::string> exts = fam.Exts;
    exts.push_back("bin");
    for (const TSample& s : Samples()) {
      const TExpect want = fam.Expect(s);
      // The values the sample gives under its own name, where it is read.
      const TRead own = fam.Read(Dir->File(s.Name));
      for (const std::string& ext : exts) {
        const std::string file = Named(s, ext);
        const bool reads = want.Format != 0 && (std::string(want.Exts) == "*" || HasWord(want.Exts, ext));
        const TRead got = fam.Read(file);
        const bool ok = got.Ok;
        const int format = got.Format;
        if (reads) {
          EXPECT_TRUE(ok && format == want.Format)
              << fam.Name << " reader, " << s.Name << " named ." << ext << ": gave " << ok << " and format " << format
              << ", expected format " << want.Format;
          // Found by its content, the sample gives what its own name gives.
          if (own.Ok && own.Format == want.Format) {
            EXPECT_EQ(got.Values, own.Values) << fam.Name << " reader, " << s.Name << " named ." << ext;
          }
        } else {
          EXPECT_EQ(got.Error, "") << fam.Name << " reader, " << s.Name << " named ." << ext;
          EXPECT_TRUE(!ok && format == 0) << fam.Name << " reader, " << s.Name << " named ." << ext
                                          << ": reported success (format " << format << ") for a file not its own";
          // A refused file leaves nothing behind: every field as a new
          // object has it (an MP4 named .heic kept the film's size, an
          // inch and 4:3).
          EXPECT_TRUE(got.AsNew) << fam.Name << " reader, " << s.Name << " named ." << ext
                                 << ": refused, it keeps values (" << got.Values << ")";
          if (!ok) refused[s.Name].insert(ext);
        }
      }
    }
    std::cout << fam.Name << " reader refused:";
    for (const auto& [name, names] : refused) std::cout << " " << name << "(" << names.size() << ")";
    std::cout << "\n";
  }
}

// The container and stream readers used by the audio and video readers,
// and the PDF reader used by the document reader: each reads its own format
// and no other file.
TEST_F(ReaderFormats, ContainerReadersRefuseOtherFiles) {
  struct TContainer {
    std::string Name;
    std::function<bool(const std::string&)> Read;
  } const readers[] = {
      {"mp4",
       [](const std::string& f) {
         TMediaInfoMP4 r;
         return r.ReadFromFile(f);
       }},
      {"asf",
       [](const std::string& f) {
         TMediaInfoASF r;
         return r.ReadFromFile(f);
       }},
      {"ogg",
       [](const std::string& f) {
         TMediaInfoOGG r;
         return r.ReadFromFile(f) && r.Valid;
       }},
      {"rm",
       [](const std::string& f) {
         TMediaInfoRM r;
         return r.ReadFromFile(f) && r.Valid;
       }},
      {"mkv",
       [](const std::string& f) {
         TMediaInfoMatroska r;
         return r.ReadFromFile(f);
       }},
      {"flac",
       [](const std::string& f) {
         TFlacTag r;
         return r.ReadFromFile(f);
       }},
      {"wav",
       [](const std::string& f) {
         TWAVTag r;
         return r.ReadFromFile(f);
       }},
      {"wv",
       [](const std::string& f) {
         TWavePackTag r;
         return r.ReadFromFile(f);
       }},
      {"ape",
       [](const std::string& f) {
         TMonkeysAudioTag r;
         return r.ReadFromFile(f);
       }},
      {"pdf",
       [](const std::string& f) {
         TDocumentInfoPDF r("", true);
         return r.ReadFromFile(f);
       }},
  };
  for (const TContainer& c : readers) {
    std::vector<std::string> refused;
    for (const TSample& s : Samples()) {
      const bool ok = c.Read(Named(s, c.Name));
      EXPECT_EQ(ok, s.Container == c.Name) << c.Name << " format reader, " << s.Name;
      if (!ok) refused.push_back(s.Name);
    }
    std::cout << c.Name << " format reader refused " << refused.size() << " of " << Samples().size() << " samples\n";
  }
}

// The text reader reads any text, and refuses every binary file.
TEST_F(ReaderFormats, TextReaderReadsTextOnly) {
  for (const TSample& s : Samples()) {
    if (s.Text < 0) continue;
    TTextInfo t;
    EXPECT_EQ(t.ReadFromFile(Dir->File(s.Name)), s.Text == 1) << s.Name;
  }
}

}  // namespace
