/*
 * Draws the UI as textured, coloured triangles, all with one shader. Render rebuilds the draw
 * list, turns each item into a quad through AddQuad, and Flush sends the collected vertices
 * whenever the texture changes. Painting order alone decides what covers what, so items must not
 * be sorted by texture to save draw calls. Sprite textures are cached by object, while text
 * textures belong to UiText. The GL context must be current from construction to destruction.
 */
#include "app/UiRenderer.h"

#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace Desktop {
namespace {

// The attribute locations must match the pointers set up in the constructor.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

const char* const kFragment = R"(#version 330 core
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Three for position, two for uv and four for colour. The attribute offsets and the order in which
// AddQuad appends must change together with this.
constexpr int kFloatsPerVertex = 9;

}  // namespace

UiRenderer::UiRenderer(UiText& text) : text_(text), program_("ui", kVertex, kFragment) {
    projectionUniform_ = program_.Uniform("uProjection");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    // A single white pixel times the vertex colour gives that colour, so solid rectangles share
    // the sprites' shader and can share a batch.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps; with only one level uploaded, the texture
    // would be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

UiRenderer::~UiRenderer() {
    for (auto& [key, texture] : sprites_) glDeleteTextures(1, &texture.id);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

GLuint UiRenderer::SpriteTextureFor(const std::shared_ptr<Engine::Sprite>& sprite) {
    if (!sprite->hasPixels()) return SpriteTextureFor(missing_.StandIn(*sprite));
    auto [it, added] = sprites_.try_emplace(sprite.get());
    SpriteTexture& entry = it->second;
    // The map's key is a bare address, which a new sprite may take over from a destroyed one.
    // Comparing through the weak pointer tells them apart, and the old texture name is then filled
    // with the new pixels.
    if (!added && entry.sprite.lock() == sprite) return entry.id;
    entry.sprite = sprite;
    if (!entry.id) glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->width(), sprite->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 sprite->pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering from blending in the opposite edge at the sprite's border.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return entry.id;
}

const std::shared_ptr<Engine::Sprite>& UiRenderer::Shown(const UiItem& item, float pixelsPerUnit) {
    // The whole image's size (a filled one is cut), through every scale above it, in pixels.
    const auto axis = [&item](int column) {
        // The length of a matrix column is the scale along that axis, whatever the rotation.
        return std::hypot(item.model.at(0, column), item.model.at(1, column), item.model.at(2, column));
    };
    // Undoes the fill's cut: a rectangle 50 wide showing 0.5 of the sprite stands for 100. The
    // requested size thus stays the same while a bar fills, and a zero uv width is not divided by.
    const float width = item.uv.width > 0 ? item.rect.width / item.uv.width : item.rect.width;
    const float height = item.uv.height > 0 ? item.rect.height / item.uv.height : item.rect.height;
    return sharp_.At(item.image->sprite, width * axis(0) * pixelsPerUnit, height * axis(1) * pixelsPerUnit);
}

void UiRenderer::ForgetGoneSprites() {
    std::erase_if(sprites_, [](const auto& entry) {
        if (!entry.second.sprite.expired()) return false;
        // The entry holds only a texture name, so erasing it would not free the texture.
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
}

void UiRenderer::Render(const CanvasLayout& layout, int pixelWidth, int pixelHeight) {
    list_.Build();
    glViewport(0, 0, pixelWidth, pixelHeight);
    // Depth is ignored so that later items cover earlier ones, even when a turned panel reaches
    // into the screen.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.id());
    const Matrix4 projection = layout.Projection();
    glUniformMatrix4fv(projectionUniform_, 1, GL_FALSE, projection.m.data());
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);

    const float ppu = layout.pixelsPerUnit();
    vertices_.clear();
    // Any starting texture will do: if the first item uses another one, flushing the empty batch
    // does nothing.
    batchTexture_ = white_;
    for (const UiItem& item : list_.items()) {
        switch (item.kind) {
            case UiItem::Kind::Solid: AddQuad(item, item.rect, item.uv, white_, item.color); break;
            case UiItem::Kind::Sprite:
                AddQuad(item, item.rect, item.uv, SpriteTextureFor(Shown(item, ppu)), item.color);
                break;
            case UiItem::Kind::Text: {
                const UiText::Texture* texture = text_.Get(*item.text, ppu, item.rect.width);
                if (!texture) break;
                // The texture is measured in pixels and the quad in canvas units: 300 pixels at 2
                // per unit make 150 units.
                const Engine::Vector2 size{static_cast<float>(texture->width) / ppu,
                                           static_cast<float>(texture->height) / ppu};
                // A coloured texture already contains the text's own colour; using item.color
                // would multiply it in twice.
                AddQuad(item, UiDrawList::PlaceText(item.rect, size, item.text->alignment), {0, 0, 1, 1}, texture->id,
                        texture->coloured ? item.tint : item.color);
                break;
            }
        }
    }
    // Sends the last batch, which no texture change has pushed out. It must come before the
    // EndFrame calls, which may delete textures the batch still needs.
    Flush();
    text_.EndFrame();
    if (sharp_.EndFrame()) ForgetGoneSprites();
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
}

void UiRenderer::AddQuad(const UiItem& item, const Engine::Rect& rect, const Engine::Rect& uv, GLuint texture,
                         const Engine::Color& color) {
    if (texture != batchTexture_) {
        // Must run before batchTexture_ changes, because the waiting vertices belong to the old
        // texture.
        Flush();
        batchTexture_ = texture;
    }
    // Textures hold their rows from the top; the canvas runs upwards.
    const float u0 = uv.x, u1 = uv.x + uv.width, v0 = 1 - uv.y, v1 = 1 - (uv.y + uv.height);
    // The v coordinates are flipped: a uv from y 0 with height 0.25, the picture's lowest quarter,
    // gives v0 = 1 and v1 = 0.75, the last rows of the texture.
    const float corners[4][4] = {
        {rect.x, rect.y, u0, v0},
        {rect.x + rect.width, rect.y, u1, v0},
        {rect.x + rect.width, rect.y + rect.height, u1, v1},
        {rect.x, rect.y + rect.height, u0, v1},
    };
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (const int i : order) {
        // Corners are transformed here and not in the shader, so items with different models can
        // share a draw call.
        const Engine::Vector3 p = item.model.MultiplyPoint({corners[i][0], corners[i][1], 0});
        vertices_.insert(vertices_.end(), {p.x, p.y, p.z, corners[i][2], corners[i][3], color.r, color.g, color.b,
                                           color.a});
    }
}

void UiRenderer::Flush() {
    if (vertices_.empty()) return;
    // Bound at drawing time because preparing later items may upload textures and leave another
    // one bound.
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Giving the buffer new storage for each batch leaves the data of earlier draws in the frame
    // untouched.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex));
    vertices_.clear();
}

}  // namespace Desktop
