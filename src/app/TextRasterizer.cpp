#include "app/TextRasterizer.h"

#include "app/TextPreparation.h"
#include "platform/io/Log.h"
#include "platform/io/Paths.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <system_error>

namespace Desktop {
namespace {

constexpr uint32_t kKeepFrames = 120;
constexpr int kMaxPixelSize = 512;

}  // namespace

std::filesystem::path TextRasterizer::FindFont(const std::string& fileName) {
    const std::filesystem::path dirs[] = {Engine::Paths::AssetsDirectory() / "fonts", "/usr/share/fonts/truetype/dejavu"};
    for (const auto& dir : dirs) {
        std::error_code error;
        const auto candidate = dir / fileName;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return {};
}

TextRasterizer::TextRasterizer() {
    if (TTF_Init() != 0) {
        Engine::Log::Error("Text: SDL_ttf does not start ({}); texts are not drawn", TTF_GetError());
        return;
    }
    files_ = {FindFont("DejaVuSans.ttf"), FindFont("DejaVuSans-Bold.ttf")};
    if (files_[0].empty()) {
        Engine::Log::Error("Text: DejaVuSans.ttf is not installed (Debian package fonts-dejavu-core); texts are not drawn");
        return;
    }
    if (files_[1].empty()) files_[1] = files_[0];
    ready_ = true;
}

TextRasterizer::~TextRasterizer() {
    for (auto& [text, entry] : entries_)
        if (entry.texture.id) glDeleteTextures(1, &entry.texture.id);
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ready_ || TTF_WasInit()) TTF_Quit();
}

int TextRasterizer::FileIndex(const Engine::Text& text) {
    const bool bold = text.fontStyle == Engine::FontStyle::Bold || text.fontStyle == Engine::FontStyle::BoldAndItalic;
    if (text.font.empty()) return bold ? 1 : 0;
    // A font the scene names is used when it is installed; otherwise the default stands in.
    auto [it, added] = namedFiles_.try_emplace(text.font, -1);
    if (added) {
        const auto path = FindFont(text.font + ".ttf");
        if (!path.empty()) {
            it->second = static_cast<int>(files_.size());
            files_.push_back(path);
        } else {
            Engine::Log::Info("Text: font '{}' is not installed; DejaVu Sans stands in", text.font);
        }
    }
    return it->second >= 0 ? it->second : (bold ? 1 : 0);
}

TTF_Font* TextRasterizer::Font(const FontKey& key) {
    auto [it, added] = fonts_.try_emplace(key, nullptr);
    if (added) {
        it->second = TTF_OpenFont(files_[static_cast<size_t>(key.file)].c_str(), key.size);
        if (!it->second)
            Engine::Log::Error("Text: cannot open {} at {} px: {}", files_[static_cast<size_t>(key.file)].string(), key.size,
                               TTF_GetError());
        else if (key.style != TTF_STYLE_NORMAL)
            TTF_SetFontStyle(it->second, key.style);
    }
    return it->second;
}

const TextRasterizer::Texture* TextRasterizer::Get(const Engine::Text& text, int pixelSize, int wrapPixels) {
    if (!ready_) return nullptr;
    if (text.richText)
        TextPreparation::StripRichText(text.text, scratch_);
    else
        scratch_.assign(text.text);
    if (scratch_.empty()) return nullptr;

    const bool italic = text.fontStyle == Engine::FontStyle::Italic || text.fontStyle == Engine::FontStyle::BoldAndItalic;
    const int fileIndex = FileIndex(text);
    // The bold file is bold already; a scene font is made bold by SDL_ttf.
    const bool bold = fileIndex > 1 && (text.fontStyle == Engine::FontStyle::Bold ||
                                        text.fontStyle == Engine::FontStyle::BoldAndItalic);
    const FontKey key{fileIndex, std::clamp(pixelSize, 1, kMaxPixelSize),
                      (italic ? TTF_STYLE_ITALIC : 0) | (bold ? TTF_STYLE_BOLD : 0)};
    const int align = static_cast<int>(text.alignment) % 3;

    Entry& entry = entries_[&text];
    entry.lastUsed = frame_;
    if (entry.texture.id && entry.plain == scratch_ && entry.font == key && entry.wrap == wrapPixels && entry.align == align)
        return &entry.texture;
    entry.plain.assign(scratch_);
    entry.font = key;
    entry.wrap = wrapPixels;
    entry.align = align;
    TTF_Font* font = Font(key);
    if (!font || !Rasterize(entry, font)) {
        entry.texture.width = entry.texture.height = 0;
        return nullptr;
    }
    return &entry.texture;
}

bool TextRasterizer::Rasterize(Entry& entry, TTF_Font* font) {
    const bool arabic = TextPreparation::IsArabic(entry.plain);
    TTF_SetFontDirection(font, arabic ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, arabic ? "Arab" : "Latn");
    TTF_SetFontWrappedAlign(font, entry.align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : entry.align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                     : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, entry.plain.c_str(), SDL_Color{255, 255, 255, 255},
                                                           static_cast<Uint32>(std::max(entry.wrap, 0)));
    if (!rendered) return false;
    SDL_Surface* surface = rendered->format->format == SDL_PIXELFORMAT_ARGB8888
                               ? rendered
                               : SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!surface) {
        SDL_FreeSurface(rendered);
        return false;
    }
    if (!entry.texture.id) {
        glGenTextures(1, &entry.texture.id);
        glBindTexture(GL_TEXTURE_2D, entry.texture.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, entry.texture.id);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, surface->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, surface->w, surface->h, 0, GL_BGRA, GL_UNSIGNED_BYTE, surface->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    entry.texture.width = surface->w;
    entry.texture.height = surface->h;
    if (surface != rendered) SDL_FreeSurface(surface);
    SDL_FreeSurface(rendered);
    return true;
}

void TextRasterizer::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.texture.id) glDeleteTextures(1, &it->second.texture.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Desktop
