// The floor for a converter that touches its bytes: reads 1 MiB blocks, finds each LF with
// memchr, copies the line and a CR LF into an output buffer and writes the buffer out. A last
// line without an LF is copied as it is. bench/compare_conv.sh measures marovane-conv against it.
//
//   reference_loop [INPUT [OUTPUT]]      ("-" or nothing: standard input, standard output)
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
constexpr char kCrLf[] = {'\r', '\n'};
// Every LF becomes CR LF, so a block's output is at most twice its input.
constexpr std::size_t kMaxGrowth = 2;
// The input buffer at first: blocks, one read into and the room for a carried line.
constexpr std::size_t kCarryRoom = 2;
constexpr mode_t kNewFileMode = 0666;

struct Stream {
    int fd;
    const char* name;
};

ssize_t ReadRetrying(int fd, char* buffer, std::size_t n) {
    ssize_t got;
    do got = read(fd, buffer, n);
    while (got < 0 && errno == EINTR);
    return got;
}

bool WriteAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t put = write(fd, data, n);
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

int Fail(const char* what, const char* name) {
    std::fprintf(stderr, "reference_loop: %s %s: %s\n", what, name, std::strerror(errno));
    return 1;
}

// Copies every whole line of data[0, n) with a CR LF into out and returns how many input bytes
// it took; the rest is a partial line. *outLength gets the output's length.
std::size_t CopyLines(const char* data, std::size_t n, char* out, std::size_t* outLength) {
    std::size_t taken = 0;
    char* put = out;
    while (const void* lf = std::memchr(data + taken, '\n', n - taken)) {
        const auto length = static_cast<std::size_t>(static_cast<const char*>(lf) - data) - taken;
        std::memcpy(put, data + taken, length);
        put += length;
        std::memcpy(put, kCrLf, sizeof kCrLf);
        put += sizeof kCrLf;
        taken += length + 1;
    }
    *outLength = static_cast<std::size_t>(put - out);
    return taken;
}

// The partial line at the end of one block is carried before the next one. The input buffer
// holds a block and a carried line of up to a block; a longer line doubles both buffers.
int CopyStream(Stream input, Stream output) {
    std::vector<char> in(kCarryRoom * kBlockBytes);
    std::vector<char> out(kMaxGrowth * in.size());
    std::size_t carried = 0;
    for (;;) {
        if (in.size() - carried < kBlockBytes) {
            in.resize(2 * in.size());
            out.resize(kMaxGrowth * in.size());
        }
        const ssize_t got = ReadRetrying(input.fd, in.data() + carried, kBlockBytes);
        if (got < 0) return Fail("cannot read", input.name);
        if (got == 0) break;
        const std::size_t available = carried + static_cast<std::size_t>(got);
        std::size_t outLength = 0;
        const std::size_t taken = CopyLines(in.data(), available, out.data(), &outLength);
        if (!WriteAll(output.fd, out.data(), outLength)) return Fail("cannot write", output.name);
        carried = available - taken;
        std::memmove(in.data(), in.data() + taken, carried);
    }
    if (!WriteAll(output.fd, in.data(), carried)) return Fail("cannot write", output.name);
    return 0;
}

bool IsStandardStream(const char* name) { return name == nullptr || std::strcmp(name, "-") == 0; }

int Usage() {
    std::fprintf(stderr,
                 "usage: reference_loop [INPUT [OUTPUT]]\n"
                 "Copies INPUT to OUTPUT with CR LF line ends (\"-\" or nothing: the standard "
                 "streams).\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 3) return Usage();
    const char* inputName = argc > 1 ? argv[1] : nullptr;
    const char* outputName = argc > 2 ? argv[2] : nullptr;

    Stream input{STDIN_FILENO, "standard input"};
    if (!IsStandardStream(inputName)) {
        input = {open(inputName, O_RDONLY | O_CLOEXEC), inputName};
        if (input.fd < 0) return Fail("cannot open", inputName);
    }
    Stream output{STDOUT_FILENO, "standard output"};
    if (!IsStandardStream(outputName)) {
        output = {open(outputName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode),
                  outputName};
        if (output.fd < 0) return Fail("cannot create", outputName);
    }
    const int status = CopyStream(input, output);
    if (status != 0) return status;
    if (output.fd != STDOUT_FILENO && close(output.fd) != 0)
        return Fail("cannot write", output.name);
    return 0;
}
