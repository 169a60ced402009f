// The system's own words that the program passes on in its messages.
#pragma once

#include <string>

#ifdef _WIN32
// Qt's texts for Windows' ERROR_FILE_NOT_FOUND and ERROR_PATH_NOT_FOUND.
inline const std::string kNoSuchFile = "File not found";
inline const std::string kNoSuchFolder = "Path not found";
#else
inline const std::string kNoSuchFile = "No such file or directory";
inline const std::string kNoSuchFolder = "No such file or directory";
#endif
