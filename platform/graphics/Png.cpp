// PNG pictures, decoded by Qt; also used for the PNG images inside icons.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <string>

#include "Dib.h"
#include "Picture.h"

void DecodePng(const uint8_t* data, size_t size, TBitmap& image, std::vector<uint8_t>& mask) {
    // fromRawData does not copy, so data must stay valid until decoding ends.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    // Check the stated size before Qt allocates for it.
    const QSize stated = reader.size();
    if (!stated.isValid() || stated.isEmpty()) dib::Fail("Qt cannot read the PNG header");
    // The product is taken in 64 bits: 65536 x 65536 would overflow an int and could slip under
    // the limit.
    if (int64_t(stated.width()) * stated.height() > TBitmap::MaxPixels)
        dib::Fail("the size " + std::to_string(stated.width()) + " x " + std::to_string(stated.height()) +
                  " is too large");
    ClaimDecodedPixels(stated.width(), stated.height());
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull())
        dib::Fail("Qt cannot decode it (" + reader.errorString().toStdString() + ")");
    // One known layout, 0xAARRGGBB with colours not premultiplied, lets the loop below ignore the
    // PNG's own pixel format.
    const QImage argb = decoded.convertToFormat(QImage::Format_ARGB32);
    const int W = argb.width(), H = argb.height();
    image.SetSize(W, H);
    mask.assign(size_t(W) * size_t(H), 1);
    for (int y = 0; y < H; ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uint32_t* out = image.ScanLine(y);
        uint8_t* m = mask.data() + size_t(y) * size_t(W);
        for (int x = 0; x < W; ++x) {
            // The colour is kept even where the mask hides the pixel, and the alpha byte is forced
            // to opaque.
            out[x] = 0xFF000000u | (in[x] & 0xFFFFFFu);
            // Partial transparency is not blended but cut at the middle: alpha 128 is drawn, 127
            // is not.
            m[x] = qAlpha(in[x]) >= 128;
        }
    }
    // With nothing transparent the mask is emptied, which the drawing code takes as no mask at
    // all.
    if (std::all_of(mask.begin(), mask.end(), [](uint8_t v) { return v != 0; })) mask.clear();
}

void TPngImage::LoadFromStream(TStream& stream) {
    try {
        const int64_t start = stream.Position();
        uint8_t signature[8];
        dib::ReadExact(stream, signature, 8, "the PNG signature");
        if (std::memcmp(signature, PngSignature, 8) != 0) dib::Fail("the PNG signature is missing");
        // Walk the chunks to IEND so that only the image is read and the stream is left after it.
        for (;;) {
            uint8_t chunk[8];
            dib::ReadExact(stream, chunk, 8, "the PNG data");
            // The length counts the chunk's data only, not its type or CRC. A chunk with 13 data
            // bytes is passed by seeking 17 after these 8.
            const int64_t length = BigEndian32(chunk);
            if (length > 0x7FFFFFFF) dib::Fail("a PNG chunk length is not valid");
            if (stream.Remaining() < length + 4) dib::Fail("the PNG data is truncated");
            stream.Seek(length + 4, soFromCurrent);  // data and CRC
            if (std::memcmp(chunk + 4, "IEND", 4) == 0) break;
        }
        const int64_t end = stream.Position();
        std::vector<uint8_t> bytes(size_t(end - start));
        // Back to the signature, because the decoder needs the whole PNG; the stream must be able
        // to seek. Reading exactly end - start bytes leaves it just after IEND again.
        stream.SetPosition(start);
        dib::ReadExact(stream, bytes.data(), int64_t(bytes.size()), "the PNG data");
        // Decoding goes into locals, so a PNG that fails to decode leaves Image and Mask as they
        // were.
        TBitmap image;
        std::vector<uint8_t> mask;
        DecodePng(bytes.data(), bytes.size(), image, mask);
        Image.Assign(image);
        Mask.swap(mask);
    } catch (const EInvalidGraphic& e) {
        throw EInvalidGraphic("PNG image is not valid: " + e.Message);
    }
}
