// Feeds arbitrary bytes to the audio tag and container parsers: the stream
// parsers directly from memory, the file readers through a file in a
// per-process folder (removed at exit) under the extension the first byte
// chooses.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "QNKAudioInfo.h"
#include "QNKAudioInfoAPE.h"
#include "QNKAudioInfoFLAC.h"
#include "QNKAudioInfoMONKEY.h"
#include "QNKAudioInfoMP3.h"
#include "QNKAudioInfoWAV.h"
#include "QNKAudioInfoWAVPACK.h"
#include "QNKMediaInfoOGG.h"
#include "../fuzz_file_names.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  std::string bytes(reinterpret_cast<const char*>(AData), ASize);
  {
    TMemoryStream s(bytes);
    TID3v1Tag v1;
    v1.ReadFromStream(s);
    TID3v2Tag v2;
    v2.ReadFromStream(s);
    for (int i = 0; i < 23; ++i) v2.GetFrameText(i);
    v2.GetFrameTextEx(5, "*", "");
    s.SetPosition(v2.Exists ? v2.Size : 0);
    TMpegInfo m;
    m.ReadFromStream(s);
    TAPEv2Tag ape;
    ape.ReadFromStream(s);
    for (auto& f : ape.Frames) f->GetAsText();
    TFlacTag flac;
    flac.ReadFromStream(s, ASize % 2 == 0, true);
    flac.Duration();
    TMediaInfoOGG ogg;
    ogg.ReadFromStream(s);
    ogg.Duration();
    ogg.Width();
    ogg.FramesPerSecond();
  }
  if (ASize == 0) return 0;
  static const TFuzzFileNames files("vx_fuzz_audio_", {"in.mp3", "in.flac", "in.ogg", "in.wav", "in.wv", "in.ape",
                                                      "in.aac", "in.ac3", "in.mid", "in.xyz"});
  files.Write(AData + 1, ASize - 1);
  const std::string& path = files.Path(AData[0] % 10);
  TAudioInfo info(path);
  TWAVTag wav;
  wav.ReadFromFile(path);
  TWavePackTag wv(path);
  TMonkeysAudioTag mac(path);
  return 0;
}
