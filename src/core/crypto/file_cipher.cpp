/*
 * Enciphers or deciphers a whole file in 1 MiB pieces on up to one thread per core. Threads take
 * piece numbers from Job's shared atomic counter. Each one reads its piece, pads it to whole
 * blocks, ciphers it in its own Worker buffer and writes it back at the same offset. Each worker
 * records every written piece and its own exit under Job's mutex. The calling thread waits in
 * await, calls pieceDone for each written piece, and returns the first failure once every worker
 * has stopped.
 */
#include "core/crypto/file_cipher.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "core/crypto/blowfish.h"

namespace arkelon {

namespace {

constexpr unsigned char kFiller = 0x30;

// Loops because pread may return fewer bytes than asked; EINTR retries, and a zero return, end of
// file before length bytes, counts as failure.
bool readFully(int fd, unsigned char* data, size_t length, uint64_t offset) {
    while (length > 0) {
        const ssize_t got = ::pread(fd, data, length, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        data += got;
        length -= static_cast<size_t>(got);
        offset += static_cast<uint64_t>(got);
    }
    return true;
}

// The same loop for writing; a zero-byte write counts as failure, so the loop cannot spin.
bool writeFully(int fd, const unsigned char* data, size_t length, uint64_t offset) {
    while (length > 0) {
        const ssize_t put = ::pwrite(fd, data, length, static_cast<off_t>(offset));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        length -= static_cast<size_t>(put);
        offset += static_cast<uint64_t>(put);
    }
    return true;
}

struct Worker {
    Blowfish cipher;
    std::unique_ptr<unsigned char[]> buffer;
};

class Job {
public:
    // pieces_ rounds up: a 2.5 MiB file gives 3 pieces, the last of 0.5 MiB; an empty file gives
    // 0.
    Job(int source, int target, uint64_t size, CipherDirection direction)
        : source_(source), target_(target), size_(size), pieces_((size + kCipherPiece - 1) / kCipherPiece),
          direction_(direction) {}

    uint64_t pieces() const { return pieces_; }

    void work(Worker& worker) {
        for (;;) {
            // fetch_add hands each piece number to one thread only; a worker stops when the
            // numbers run out or a piece has failed.
            const uint64_t piece = next_.fetch_add(1);
            if (piece >= pieces_ || failed()) return;
            const FileCipherResult result = runPiece(worker, piece);
            std::lock_guard lock(mutex_);
            // Only the first failure is kept; written_ counts every finished piece, failed or not.
            if (result != FileCipherResult::Done && result_ == FileCipherResult::Done) result_ = result;
            ++written_;
            changed_.notify_one();
        }
    }

    // Reports progress on the calling thread until every worker has stopped.
    FileCipherResult await(size_t workers, const std::function<void(uint64_t)>& pieceDone) {
        uint64_t reported = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return written_ > reported || finished_ == workers; });
            if (result_ != FileCipherResult::Done) {
                // After a failure no more progress is reported; it waits until every worker has
                // stopped, so the result returned is final.
                changed_.wait(lock, [&] { return finished_ == workers; });
                return result_;
            }
            const uint64_t written = written_;
            // No new pieces and every worker has stopped: the job is complete.
            if (written == reported) return result_;
            // pieceDone runs unlocked, so workers are not held up while progress is drawn; it
            // receives 1, 2, … up to written.
            lock.unlock();
            while (reported < written) pieceDone(++reported);
            lock.lock();
        }
    }

    void finish() {
        std::lock_guard lock(mutex_);
        ++finished_;
        changed_.notify_one();
    }

private:
    bool failed() {
        std::lock_guard lock(mutex_);
        return result_ != FileCipherResult::Done;
    }

    FileCipherResult runPiece(Worker& worker, uint64_t piece) {
        // Piece 2 of a 2.5 MiB file starts at 2 MiB and is 0.5 MiB long. A final 13-byte piece is
        // padded to 16 with three filler bytes and written at its own offset.
        const uint64_t offset = piece * kCipherPiece;
        const auto length = static_cast<size_t>(std::min(kCipherPiece, size_ - offset));
        const auto padded = static_cast<size_t>(cipheredSize(length));
        unsigned char* data = worker.buffer.get();
        if (!readFully(source_, data, length, offset)) return FileCipherResult::ReadFailed;
        std::memset(data + length, kFiller, padded - length);
        if (direction_ == CipherDirection::Encrypt)
            worker.cipher.encrypt(data, padded);
        else
            worker.cipher.decrypt(data, padded);
        return writeFully(target_, data, padded, offset) ? FileCipherResult::Done : FileCipherResult::WriteFailed;
    }

    const int source_;
    const int target_;
    const uint64_t size_;
    const uint64_t pieces_;
    const CipherDirection direction_;
    std::atomic<uint64_t> next_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
    uint64_t written_ = 0;
    size_t finished_ = 0;
    FileCipherResult result_ = FileCipherResult::Done;
};

}  // namespace

// Rounds up to whole blocks; with 8-byte blocks 13 gives 16, 16 stays 16, and 0 stays 0.
uint64_t cipheredSize(uint64_t plainSize) { return (plainSize + kBlowfishBlock - 1) / kBlowfishBlock * kBlowfishBlock; }

FileCipherResult cipherFile(int source, int target, uint64_t size, std::string_view key, CipherDirection direction,
                            const std::function<void(uint64_t piecesWritten)>& pieceDone) {
    Job job(source, target, size, direction);
    const uint64_t cores = std::max(1u, std::thread::hardware_concurrency());
    // At least one worker even for an empty file, and never more than pieces or cores: a 3-piece
    // file on 8 cores gets 3 workers.
    const auto count = static_cast<size_t>(std::clamp<uint64_t>(job.pieces(), 1, cores));
    // Each buffer holds one padded piece; a file smaller than a piece needs only its own padded
    // size.
    const auto bufferSize = static_cast<size_t>(cipheredSize(std::min(size, kCipherPiece)));
    std::vector<Worker> workers(count);
    for (Worker& worker : workers) {
        if (!worker.cipher.setKey(key)) return FileCipherResult::BadKey;
        worker.buffer.reset(new (std::nothrow) unsigned char[bufferSize]);
        if (!worker.buffer) return FileCipherResult::NoMemory;
    }
    // Reserve the space up front, so a full disk shows before the first piece is written.
    const int reserved = ::posix_fallocate(target, 0, static_cast<off_t>(cipheredSize(size)));
    // posix_fallocate returns the error number itself. EOPNOTSUPP means the file system can not
    // reserve space, and EINVAL also comes for an empty file's zero length, so both go on without
    // reserving; any other error, such as ENOSPC, stops the run.
    if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) return FileCipherResult::WriteFailed;
    // With one worker the whole job runs here first, and await then only reports the pieces
    // already written.
    if (count == 1) {
        job.work(workers.front());
        job.finish();
        return job.await(1, pieceDone);
    }
    std::vector<std::thread> threads;
    threads.reserve(count);
    for (Worker& worker : workers) {
        threads.emplace_back([&job, &worker] {
            job.work(worker);
            job.finish();
        });
    }
    const FileCipherResult result = job.await(count, pieceDone);
    // Joined before job and workers go out of scope, since every thread refers to both.
    for (std::thread& thread : threads) thread.join();
    return result;
}

}  // namespace arkelon
