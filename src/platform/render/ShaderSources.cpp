/*
 * Holds the GLSL text of the drawing passes and builds the lines that go in front of it. A shader
 * is put together as preamble, then #define lines, then helper functions, then body, and the QV_
 * switches cut the body down before it compiles. GLSL ES rejects an undefined name in #if, so each
 * switch a body tests must be defined, even as 0. In the scene shader QV_UNLIT excludes QV_SHADOWS
 * and QV_FLAT, and QV_FLAT excludes point lights and specular, because their code reads a normal n
 * that those variants do not declare. The depth shader fills the maps that the scene and blob
 * shaders compare against.
 */
#include "platform/render/ShaderSources.h"

namespace qv::shaders {

// Builds the text that must come before everything else in both the vertex and the fragment stage.
// Only the first line depends on the dialect; the four precision lines are the same for both. For
// gles_300 the result is "#version 300 es" followed by those four lines, five in all, each ended
// by a line break. Variant switches are not part of it, so one preamble serves every shader of a
// context and the caller adds lines such as those of canvas_defines after it.
std::string preamble(Dialect dialect) {
    // The version has to open the shader: GLSL ES 3.00 accepts it on the very first line only, and
    // without it the text is taken for version 1.00, which has no in, out or layout. The bodies
    // below could not carry it themselves, since each raw string starts with a line break and
    // #define lines go in between. Any dialect other than desktop_330 gets the ES line, so a new
    // enum value needs its own case here.
    std::string s = dialect == Dialect::desktop_330 ? "#version 330 core\n" : "#version 300 es\n";
    // A GLES fragment stage has no default precision for float, and sampler2DShadow has none in
    // either stage, so leaving these out stops the shaders from compiling there. Highp is also
    // needed for linking: u_camera_pos, u_sun_dir and u_fog_range appear in both stages of a flat
    // scene variant, and a uniform shared by two stages must have the same precision in both.
    // These are the first lines that are not directives, so an #extension line, which GLES wants
    // before such lines, cannot follow the preamble.
    s += "precision highp float;\n"
         "precision highp int;\n"
         "precision highp sampler2D;\n"
         "precision highp sampler2DShadow;\n";
    // The text ends in a line break, and that matters: a directive must start its own line, so a
    // #define added straight after the last semicolon would not compile. The string is returned by
    // value and belongs to the caller. ShadowMaps, for one, keeps a copy, because it builds its
    // depth shader at a later update and not in init().
    return s;
}

// The lamps of the lit scene shader: point lights (street lamps) and spot lights (a car's
// headlamps), the nearest few the scene has on. A spot's beam is its cone term; a point light's
// is 1 everywhere (its spot vector is zero, its offset -1), so both run the same instructions.
const char* const kLamps = R"(
#if QV_POINT_LIGHTS > 0
uniform int u_point_count;
uniform vec4 u_point_pos[QV_POINT_LIGHTS];     // xyz: position, w: 1 / range
uniform vec3 u_point_colour[QV_POINT_LIGHTS];  // colour * intensity
// xyz: the beam's direction / (cos inner - cos outer), w: cos outer / (cos inner - cos outer)
uniform vec4 u_point_spot[QV_POINT_LIGHTS];

vec3 lamps_light(vec3 n, vec3 world) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < QV_POINT_LIGHTS; ++i) {
        if (i >= u_point_count) break;
        vec3 d = u_point_pos[i].xyz - world;
        float dist = length(d);
        vec3 l = d / max(dist, 1e-4);
        float x = dist * u_point_pos[i].w;
        float fall = clamp(1.0 - x * x, 0.0, 1.0);
        float beam = clamp(dot(-l, u_point_spot[i].xyz) - u_point_spot[i].w, 0.0, 1.0);
        // The square root of the cosine: soft light that still reaches the ground it grazes.
        sum += u_point_colour[i] * (fall * fall * beam * sqrt(max(dot(n, l), 0.0)));
    }
    return sum;
}
#endif
)";

// Compiled once per SceneVariant: its #define lines (QV_UNLIT, QV_SHADOWS, QV_POINT_LIGHTS,
// QV_SPECULAR, QV_FOG, QV_TEXTURED, QV_FLAT) follow the preamble and cut what the draw does not
// use.
const Source kScene = {"scene",
                       R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_colour;

uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_proj;
uniform vec4 u_uv_transform;    // xy: scale, zw: offset

out vec3 v_world;
#if QV_TEXTURED
out vec2 v_uv;
#endif
out vec4 v_colour;
#if !QV_UNLIT
out vec3 v_normal;
#endif
#if QV_SHADOWS || QV_FLAT
uniform vec3 u_sun_dir;         // towards the sun, unit length
#endif
#if QV_SHADOWS
uniform mat4 u_shadow_matrix;   // world -> shadow map uvw (0..1)
uniform float u_normal_offset;  // metres; pushes the shadow lookup off the surface (no acne)
out vec3 v_shadow;
#endif
#if QV_FLAT
// One normal and small triangles: the sun's angle and the fog, worked out here, blend across
// as they would have come out at each pixel.
uniform vec3 u_camera_pos;
#if QV_FOG
uniform vec2 u_fog_range;
#endif
out vec2 v_flat;                // x: the sun's angle term, y: fog 0..1
#endif

void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
#if QV_TEXTURED
    v_uv = a_uv * u_uv_transform.xy + u_uv_transform.zw;
#endif
    v_colour = a_colour;
#if !QV_UNLIT
    vec3 n = normalize(u_normal_matrix * a_normal);
    v_normal = n;
#endif
#if QV_FLAT
    v_flat.x = max(dot(n, u_sun_dir), 0.0);
#if QV_FOG
    v_flat.y = clamp((length(world.xyz - u_camera_pos) - u_fog_range.x) * u_fog_range.y, 0.0, 1.0);
#else
    v_flat.y = 0.0;
#endif
#endif
#if QV_SHADOWS
    // Surfaces at a grazing angle to the sun need the largest push.
    float slope = 1.0 - clamp(dot(n, u_sun_dir), 0.0, 1.0);
    vec3 lookup = world.xyz + n * (u_normal_offset * (0.3 + slope));
    v_shadow = (u_shadow_matrix * vec4(lookup, 1.0)).xyz;
#endif
    gl_Position = u_view_proj * world;
}
)",
                       R"(
in vec3 v_world;
#if QV_TEXTURED
in vec2 v_uv;
#endif
in vec4 v_colour;

uniform vec4 u_colour;
uniform sampler2D u_texture;        // unit 0; plain white when the material has none
uniform vec3 u_camera_pos;
#if !QV_UNLIT
in vec3 v_normal;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_colour;          // colour * intensity
uniform vec3 u_ambient;
#endif
#if QV_SPECULAR
uniform float u_specular;           // 0..1
#endif
#if QV_SHADOWS
in vec3 v_shadow;
uniform sampler2DShadow u_shadow_map;  // unit 1
#endif
#if QV_FLAT
in vec2 v_flat;
#endif
#if QV_FOG
uniform vec3 u_fog_colour;
uniform vec2 u_fog_range;           // x: start (m), y: 1 / (end - start)
#endif

out vec4 o_colour;

#if QV_SHADOWS
float sun_visibility(vec3 s) {
    // One compare on a linear-filtered depth map: the hardware blends the 2x2 around it.
    float v = texture(u_shadow_map, s);
    // Outside the map nothing is known: lit. Kept free of branches, which a software
    // rasterizer would run for every pixel anyway.
    vec3 inside = step(vec3(0.0), s) * step(s, vec3(1.0, 1.0, 0.99999));
    return mix(1.0, v, inside.x * inside.y * inside.z);
}
#endif

void main() {
#if QV_TEXTURED
    vec4 albedo = u_colour * v_colour * texture(u_texture, v_uv);
#else
    vec4 albedo = u_colour * v_colour;  // a texture read costs a software rasterizer dearly
#endif
    vec3 c = albedo.rgb;
#if !QV_UNLIT
#if QV_FLAT
    float ndl = v_flat.x;
#else
    vec3 n = normalize(v_normal);
    float ndl = max(dot(n, u_sun_dir), 0.0);
#endif
#if QV_SHADOWS
    float visible = sun_visibility(v_shadow);
#else
    float visible = 1.0;
#endif
    vec3 light = u_ambient + u_sun_colour * (ndl * visible);
#if QV_POINT_LIGHTS > 0
    light += lamps_light(n, v_world);
#endif
    c = albedo.rgb * light;
#if QV_SPECULAR
    vec3 h = normalize(u_sun_dir + normalize(u_camera_pos - v_world));
    float lit_side = ndl > 0.0 ? 1.0 : 0.0;
    // The 48th power by squaring: a software rasterizer's pow is a log and an exp per pixel.
    float s1 = max(dot(n, h), 0.0);
    float s4 = s1 * s1;
    s4 *= s4;
    float s16 = s4 * s4;
    s16 *= s16;
    c += u_sun_colour * (u_specular * visible * lit_side * (s16 * s16 * s16));
#endif
#endif
#if QV_FOG
#if QV_FLAT
    float f = v_flat.y;
#else
    float f = clamp((length(v_world - u_camera_pos) - u_fog_range.x) * u_fog_range.y, 0.0, 1.0);
#endif
    c = mix(c, u_fog_colour, f);
#endif
    o_colour = vec4(c, albedo.a);
}
)",
                       kLamps};

// Writes depth only. The fragment stage is empty because the shadow layers have no colour
// attachment and the fixed pipeline stores the depth, but GLES will not link a program without
// one. Position sits at location 0 as in kScene, and the other vertex attributes are ignored.
// ShadowMaps looks up u_mvp by name and sets it for each caster to the light's matrix times the
// model's. No texture is read, so a caster's transparent parts throw a shadow like its solid ones.
// The depth bias comes from the polygon offset in begin_depth_pass, not from here.
const Source kDepth = {"shadow depth",
                       R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_mvp;
void main() { gl_Position = u_mvp * vec4(a_position, 1.0); }
)",
                       R"(
void main() {}
)"};

// A rounded rectangle on the ground, drawn over the lit scene with multiplying blend: where
// the sun reaches the ground (one lookup of the still casters' map) it takes away the sun's
// share of the light, as the shadow map would, and fades with the fog.
const Source kBlob = {"blob shadow",
                      R"(
uniform mat4 u_model;       // the quad's frame: xz on the ground, scaled to half its size
uniform mat4 u_view_proj;
uniform vec2 u_extent;      // the quad's half size, metres
#if QV_SHADOWS
uniform mat4 u_shadow_matrix;
uniform float u_normal_offset;  // metres
out vec3 v_shadow;
#endif
out vec2 v_local;           // metres from the middle
out vec3 v_world;

void main() {
    // A strip of four corners, no vertex buffer.
    vec2 corner = vec2(gl_VertexID % 2 == 0 ? -1.0 : 1.0, gl_VertexID < 2 ? -1.0 : 1.0);
    vec4 world = u_model * vec4(corner.x, 0.0, corner.y, 1.0);
    v_local = corner * u_extent;
    v_world = world.xyz;
#if QV_SHADOWS
    vec3 up = normalize(u_model[1].xyz);
    v_shadow = (u_shadow_matrix * vec4(world.xyz + up * u_normal_offset, 1.0)).xyz;
#endif
    gl_Position = u_view_proj * world;
}
)",
                      R"(
in vec2 v_local;
in vec3 v_world;
uniform vec3 u_darken;      // the light left in full shadow, over the light in the sun
uniform vec3 u_half;        // xy: half the shadow's size, z: corner radius, metres
uniform float u_soft;       // metres of the edge's blur
uniform vec3 u_camera_pos;
uniform vec2 u_fog_range;   // x: start (m), y: 1 / (end - start); y 0: no fog
#if QV_SHADOWS
in vec3 v_shadow;
uniform sampler2DShadow u_shadow_map;  // unit 1: the still casters
#endif
out vec4 o_colour;

void main() {
    vec2 q = abs(v_local) - u_half.xy + vec2(u_half.z);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - u_half.z;
    float cover = 1.0 - smoothstep(-u_soft, u_soft, d);
#if QV_SHADOWS
    // Already in a still caster's shadow: nothing more to take away.
    vec3 inside = step(vec3(0.0), v_shadow) * step(v_shadow, vec3(1.0, 1.0, 0.99999));
    cover *= mix(1.0, texture(u_shadow_map, v_shadow), inside.x * inside.y * inside.z);
#endif
    float fog = clamp((length(v_world - u_camera_pos) - u_fog_range.x) * u_fog_range.y, 0.0, 1.0);
    o_colour = vec4(mix(vec3(1.0), u_darken, cover * (1.0 - fog)), 1.0);
}
)"};

// Both ends of a segment arrive together as attributes of one instance, and gl_VertexID picks
// between them: 0 gives a_from, any other value a_to. The draw therefore needs two vertices per
// instance, counted from 0, with all three attributes advancing per instance; advancing per vertex
// would mix the ends of different segments. The points are already in world space, as there is no
// model matrix. Both ends take the same colour, so a line has one colour along its length, with no
// light or fog applied.
const Source kLines = {"debug lines",
                       R"(
layout(location = 0) in vec3 a_from;
layout(location = 1) in vec3 a_to;
layout(location = 2) in vec4 a_colour;
uniform mat4 u_view_proj;
out vec4 v_colour;
void main() {
    vec3 p = gl_VertexID == 0 ? a_from : a_to;
    v_colour = a_colour;
    gl_Position = u_view_proj * vec4(p, 1.0);
}
)",
                       R"(
in vec4 v_colour;
out vec4 o_colour;
void main() { o_colour = v_colour; }
)"};

// The edge filter: the 3D picture drawn into the window through a filter that finds where the
// brightness steps (an edge's stairs) and blends along the edge, not across it. Five reads a
// pixel (the middle and its four corners), and four filtered ones along an edge found there.
const Source kEdgeFilter = {"edge filter",
                            R"(
out vec2 v_uv;
void main() {
    // One triangle over the whole viewport: corners (0,0), (2,0), (0,2) in uv.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)",
                            R"(
in vec2 v_uv;
uniform sampler2D u_picture;  // unit 0, linear filtered
uniform vec2 u_texel;         // 1 / the picture's size in pixels
out vec4 o_colour;

float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

void main() {
    // The five reads that find an edge take whole texels of the picture.
    ivec2 size = textureSize(u_picture, 0);
    ivec2 p = clamp(ivec2(v_uv * vec2(size)), ivec2(0), size - 1);
    ivec2 top = size - 1;
    vec3 m = texelFetch(u_picture, p, 0).rgb;
    float nw = luma(texelFetch(u_picture, clamp(p + ivec2(-1, -1), ivec2(0), top), 0).rgb);
    float ne = luma(texelFetch(u_picture, clamp(p + ivec2(1, -1), ivec2(0), top), 0).rgb);
    float sw = luma(texelFetch(u_picture, clamp(p + ivec2(-1, 1), ivec2(0), top), 0).rgb);
    float se = luma(texelFetch(u_picture, clamp(p + ivec2(1, 1), ivec2(0), top), 0).rgb);
    float lm = luma(m);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    // Too faint a step for an edge (a texture's grain, a soft gradient): left as it is.
    if (hi - lo < max(1.0 / 12.0, hi * 0.166)) {
        o_colour = vec4(m, 1.0);
        return;
    }
    // Across the steepest step; its normal is the way along the edge.
    vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * u_texel;
    // Half the pixel itself, half two reads up to four texels out along the edge: the long
    // blend a shallow edge's stairs need. Two more reads nearer the pixel smoothed no better
    // and cost a software rasterizer a fifth of the filter, which runs every read for every
    // pixel (both sides of a branch its pixels disagree on).
    vec3 far = m * 0.5 + 0.25 * (texture(u_picture, v_uv - dir * 0.5).rgb +
                                 texture(u_picture, v_uv + dir * 0.5).rgb);
    // Left as it is where the blend reached past the edge (out of the neighbourhood's range).
    float lf = luma(far);
    float past = step(lf, lo - 1e-4) + step(hi + 1e-4, lf);
    o_colour = vec4(mix(far, m, clamp(past, 0.0, 1.0)), 1.0);
}
)"};

// The number written is the enum's position, and the canvas shader tests it against literals:
// image 0, text 1, radial 2, rounded 3, plain 4. Reordering CanvasMode without changing those #if
// lines would give quads another kind's shader, and a new kind also needs kCanvasModes raised.
// Both stages must get the same line, because v_local, v_params and v_border exist only in some
// modes and a fragment input without a matching vertex output fails to link.
std::string canvas_defines(CanvasMode mode) {
    // A scoped enum does not turn into a number by itself, hence the cast, and #if can compare
    // only integers, so digits are written and not the kind's name. CanvasMode::rounded gives
    // "#define QV_MODE 3", which keeps the border code and drops the texture reads. The value is
    // not range checked: a number no #if tests, such as 7, still compiles and draws the bare
    // vertex colour, just as plain does with 4.
    return "#define QV_MODE " + std::to_string(static_cast<int>(mode)) + "\n";
}

// Compiled once per kind of quad: the QV_MODE line after the preamble keeps only that kind's
// work, as a software rasterizer would otherwise run every kind's code for every pixel.
// 0 image, 1 text, 2 radial fill, 3 rounded rectangle with an optional border, 4 plain colour.
const Source kCanvas = {"canvas",
                        R"(
layout(location = 0) in vec2 a_position;  // reference pixels
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in vec2 a_local;     // reference pixels from the shape's centre
layout(location = 4) in vec4 a_params;    // per mode, see the fragment shader
layout(location = 5) in vec4 a_border;    // rounded rects: the border's colour

uniform vec3 u_mapping;  // x: window pixels per reference pixel, yz: offset in window pixels
uniform vec2 u_target;   // framebuffer size in pixels

out vec2 v_uv;
out vec4 v_colour;
#if QV_MODE == 2 || QV_MODE == 3
out vec2 v_local;
flat out vec4 v_params;
#endif
#if QV_MODE == 3
flat out vec4 v_border;
#endif

void main() {
    vec2 p = a_position * u_mapping.x + u_mapping.yz;
    vec2 ndc = p / u_target * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
    v_uv = a_uv;
    v_colour = a_colour;
#if QV_MODE == 2 || QV_MODE == 3
    v_local = a_local;
    v_params = a_params;
#endif
#if QV_MODE == 3
    v_border = a_border;
#endif
}
)",
                        R"(
in vec2 v_uv;
in vec4 v_colour;
#if QV_MODE == 2 || QV_MODE == 3
in vec2 v_local;
flat in vec4 v_params;
#endif
#if QV_MODE == 3
flat in vec4 v_border;
#endif

uniform sampler2D u_image;  // unit 0
uniform sampler2D u_atlas;  // unit 1: glyph distance field, 0.5 on the outline
uniform float u_scale;      // window pixels per reference pixel

out vec4 o_colour;

void main() {
    vec4 c = v_colour;
#if QV_MODE == 0 || QV_MODE == 2
    c *= texture(u_image, v_uv);
#endif
#if QV_MODE == 1
    float dist = texture(u_atlas, v_uv).r;
    float aa = max(fwidth(dist), 1e-4);
    c.a *= smoothstep(0.5 - aa, 0.5 + aa, dist);
#endif
#if QV_MODE == 2
    // y = fill 0..1, clockwise from 12 o'clock
    float a = atan(v_local.x, -v_local.y) / 6.2831853;
    if (a < 0.0) a += 1.0;
    float edge_px = (v_params.y - a) * 6.2831853 * length(v_local) * u_scale;
    c.a *= v_params.y >= 1.0 ? 1.0 : clamp(edge_px + 0.5, 0.0, 1.0);
#endif
#if QV_MODE == 3
    // x = border width (0: none), yz = half size, w = corner radius, all reference pixels
    vec2 q = abs(v_local) - v_params.yz + vec2(v_params.w);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_params.w;
    // Inside the border's inner edge the fill shows; the inner corner radius is the outer one
    // less the border, as an inset of the distance field gives.
    float in_fill = clamp(0.5 - (d + v_params.x) * u_scale, 0.0, 1.0);
    c = mix(v_border, c, v_params.x > 0.0 ? in_fill : 1.0);
    c.a *= clamp(0.5 - d * u_scale, 0.0, 1.0);
#endif
    o_colour = c;
}
)"};

}  // namespace qv::shaders
