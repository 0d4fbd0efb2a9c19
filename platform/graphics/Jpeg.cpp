// JPEG pictures, decoded with libjpeg(-turbo).
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "Picture.h"

#ifndef JCS_ALPHA_EXTENSIONS
#error "libjpeg-turbo's extended colour spaces are needed"
#endif

namespace {

// A pixel is 0xFFRRGGBB in native order: these are its bytes, with libjpeg filling the alpha byte.
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr J_COLOR_SPACE kPixelSpace = JCS_EXT_BGRA;
#else
constexpr J_COLOR_SPACE kPixelSpace = JCS_EXT_ARGB;
#endif

// Progressive files can hold any number of scans, and each scan may cover the whole picture again:
// past this many scans, or this many pixels over all scans, the file is treated as hostile.
constexpr int kMaxScans = 1000;
constexpr int64_t kMaxScanPixels = int64_t(1) << 29;

struct JpegErrors {
    jpeg_error_mgr mgr;  // first, so libjpeg's pointer to it is also a pointer to us
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Everything the decoder touches, owned outside the setjmp scope so no destructor is skipped.
struct JpegJob {
    jpeg_decompress_struct cinfo{};
    JpegErrors errors{};
    jpeg_progress_mgr progress{};
    const uint8_t* data = nullptr;
    size_t size = 0;
    std::vector<uint32_t>* pixels = nullptr;
    int width = 0;
    int height = 0;
    size_t consumed = 0;
    ~JpegJob() { jpeg_destroy_decompress(&cinfo); }
};

[[noreturn]] void JpegFail(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->message);
    std::longjmp(e->jump, 1);
}

// Warnings stay silent, except those that mean the data is cut short or garbled: libjpeg would
// otherwise pad the picture with grey and carry on.
void JpegMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    switch (cinfo->err->msg_code) {
        case JWRN_JPEG_EOF:
        case JWRN_HIT_MARKER:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_ARITH_BAD_CODE:
        case JWRN_MUST_RESYNC:
            JpegFail(cinfo);
        default:
            return;
    }
}

void JpegProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    const int64_t pixels = int64_t(d->image_width) * int64_t(d->image_height);
    if (d->input_scan_number <= kMaxScans && int64_t(d->input_scan_number) * pixels <= kMaxScanPixels) return;
    auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
    std::snprintf(e->message, sizeof e->message, "too many scans in a progressive file");
    std::longjmp(e->jump, 1);
}

uint8_t Scale(int a, int b) { return uint8_t((a * b + 127) / 255); }

// Runs libjpeg; returns false with job.errors.message set when it fails. libjpeg leaves through
// longjmp, so this frame holds no object with a destructor.
bool RunJpeg(JpegJob& job) {
    jpeg_decompress_struct* c = &job.cinfo;
    if (setjmp(job.errors.jump)) return false;
    jpeg_create_decompress(c);
    job.progress.progress_monitor = JpegProgress;
    c->progress = &job.progress;
    jpeg_mem_src(c, job.data, static_cast<unsigned long>(job.size));
    jpeg_read_header(c, TRUE);
    if (int64_t(c->image_width) * int64_t(c->image_height) > TBitmap::MaxPixels) {
        std::snprintf(job.errors.message, sizeof job.errors.message, "image too large (%u x %u)",
                      c->image_width, c->image_height);
        return false;
    }
    try {
        ClaimDecodedPixels(c->image_width, c->image_height);
    } catch (const Exception& e) {
        std::snprintf(job.errors.message, sizeof job.errors.message, "%s", e.Message.c_str());
        return false;
    }
    const bool cmyk = c->jpeg_color_space == JCS_CMYK || c->jpeg_color_space == JCS_YCCK;
    if (cmyk) {
        c->out_color_space = JCS_CMYK;
    } else if (c->num_components == 1 || c->num_components == 3) {
        c->out_color_space = kPixelSpace;
    } else {
        std::snprintf(job.errors.message, sizeof job.errors.message, "unsupported colour space");
        return false;
    }
    jpeg_start_decompress(c);
    const size_t w = c->output_width;
    job.width = int(c->output_width);
    job.height = int(c->output_height);
    JSAMPARRAY cmykRow =
        cmyk ? (*c->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(c), JPOOL_IMAGE, JDIMENSION(w * 4), 1)
             : nullptr;
    // Adobe's CMYK files store the inks inverted (255 = no ink).
    const bool inverted = c->saw_Adobe_marker;
    // Rows are appended as they decode, so a sequential file whose header promises more than its
    // data holds costs only what the data delivers (libjpeg buffers progressive ones whole).
    while (c->output_scanline < c->output_height) {
        const size_t y = c->output_scanline;
        job.pixels->resize((y + 1) * w);
        uint32_t* out = job.pixels->data() + y * w;
        if (!cmyk) {
            JSAMPROW row = reinterpret_cast<JSAMPROW>(out);
            jpeg_read_scanlines(c, &row, 1);
            continue;
        }
        jpeg_read_scanlines(c, cmykRow, 1);
        const JSAMPLE* in = cmykRow[0];
        for (size_t x = 0; x < w; ++x, in += 4) {
            int k = inverted ? in[3] : 255 - in[3];
            int r = Scale(inverted ? in[0] : 255 - in[0], k);
            int g = Scale(inverted ? in[1] : 255 - in[1], k);
            int b = Scale(inverted ? in[2] : 255 - in[2], k);
            out[x] = ColorToPixel(RGB(r, g, b));
        }
    }
    jpeg_finish_decompress(c);
    job.consumed = job.size - c->src->bytes_in_buffer;
    return true;
}

}  // namespace

// Reads from Position to the end of the stream; on success Position is left just after the
// JPEG's end marker, on failure where it was.
void TJPEGImage::LoadFromStream(TStream& stream) {
    const int64_t start = stream.Position();
    const int64_t count = stream.Size() - start;
    if (count <= 0) throw EInvalidGraphic("JPEG error: Empty input file");
    std::vector<uint8_t> data(size_t(count), 0);
    stream.ReadBuffer(data.data(), count);
    stream.SetPosition(start);

    std::vector<uint32_t> pixels;
    JpegJob job;
    job.cinfo.err = jpeg_std_error(&job.errors.mgr);
    job.errors.mgr.error_exit = JpegFail;
    job.errors.mgr.emit_message = JpegMessage;
    job.data = data.data();
    job.size = data.size();
    job.pixels = &pixels;
    if (!RunJpeg(job)) throw EInvalidGraphic(std::string("JPEG error: ") + job.errors.message);

    Image.ReleasePalette();
    Image.Transparent = false;
    Image.SetSize(0, 0);
    Image.SetSize(job.width, job.height);
    std::memcpy(Image.Bits(), pixels.data(), pixels.size() * sizeof(uint32_t));
    Image.PixelFormat = pf24bit;
    Mask.clear();
    stream.SetPosition(start + int64_t(job.consumed));
}
