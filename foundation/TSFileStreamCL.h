#pragma once
// A whole-file reader and a line writer for separated text. Files keep the Windows
// text-file form: lines end in CR LF when written; CR LF and LF both end a line when read.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class TSFileStreamCL {
public:
    enum OpenMode { omClosed = 0, omRead = 1, omWrite = 2 };

    TSFileStreamCL() = default;
    ~TSFileStreamCL();
    TSFileStreamCL(const TSFileStreamCL&) = delete;
    TSFileStreamCL& operator=(const TSFileStreamCL&) = delete;

    // path: CP932. Reading loads the whole file and closes it at once; writing creates
    // or truncates it. False when already open or the file cannot be opened.
    bool Open(const char* path, OpenMode mode);
    // Reads the file of the open stream again; false when no stream is open (a read
    // closes its file in Open).
    bool ReadFileAll();
    // The next line without its line end; false at the end of the data or when not reading.
    bool Fgets(std::string& line);
    // Writes text, each LF as CR LF; writing only.
    bool Fputs(const char* text);
    bool Close();
    static const char* ClassName() { return "TSFileStreamCL"; }

private:
    struct FileCloser {
        void operator()(FILE* f) const { std::fclose(f); }
    };

    bool LoadAll(FILE* file);

    std::unique_ptr<FILE, FileCloser> file_;
    OpenMode mode_ = omClosed;
    int32_t size_ = 0;
    int32_t position_ = 0;
    std::vector<char> buffer_;
};
