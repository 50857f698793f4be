#include "gearset/file_write.h"

#include "gearset/file_layer.h"
#include "gearset/gearset_text_file.h"

namespace kestrova {

void WriteFileSafely(const std::string& path, std::string_view bytes) {
  PosixFileLayer files;
  WriteFileSafely(path, bytes, files);
}

void WriteFileSafely(const std::string& path, std::string_view bytes, FileLayer& files) {
  GearsetTextFile file(files, path);
  file.OpenForWriting();
  file.Write(bytes);
  file.Close();
}

}  // namespace kestrova
