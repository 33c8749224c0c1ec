/*
 * Supplies the GLSL text of the mesh, outline, grass, sprite and sky programs, one string per
 * stage. The strings carry no #version line, and some test MODE or PER_VERTEX in #if, where GLSL
 * rejects an undefined name, so both must be put ahead of them when a program is built; so must
 * kMeshLighting, whose functions both mesh stages call. Vertex stages other than the outline's and
 * the sky's hand on a world position, from which the fragment stages find fog. Uniform names,
 * attribute locations and array sizes are a contract with the C++ side: the loops ignore decals or
 * shadows beyond 12 and bending fields beyond 100.
 */
#include "engine/render/GlShaders.h"

namespace engine::gl {

// Keeps the world position beside the projected one because the fragment stage works out fog,
// decals, blob shadows and the view vector in world space. vNormal leaves here unnormalised, since
// interpolation would shorten it anyway and the fragment stage normalises it; LightDiffuse needs a
// unit vector, hence the separate normalize under PER_VERTEX. That diffuse light belongs to the
// side the normal points to: the fragment stage turns its normal round on back faces but cannot
// turn vDiffuse, so a mesh seen from both sides needs the per-pixel variant to have its back lit
// correctly.
const char* ShaderSources::kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec2 uUvOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
#if PER_VERTEX
out vec3 vDiffuse;
#endif
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vColor = aColor;
    vUv = aUv + uUvOffset;
#if PER_VERTEX
    vDiffuse = LightDiffuse(normalize(vNormal));
#endif
    gl_Position = uViewProj * w;
}
)";

// Lighting and fog, shared by the mesh program's stages. The variant built for drivers that shade
// on the CPU finds the diffuse light per vertex; the highlight, rim and fog depend on where the
// surface is seen from and change too fast across a large triangle to be interpolated, so every
// variant finds them per pixel.
const char* ShaderSources::kMeshLighting = R"(
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec3 uCamPos;
uniform vec3 uFog;

// Whole powers by multiplication: a CPU rasteriser evaluates pow() as exp2(log2()), far dearer.
float Cube(float x) { return x * x * x; }
float Pow4(float x) { float x2 = x * x; return x2 * x2; }
float Pow40(float x) {
    float x2 = x * x, x4 = x2 * x2, x8 = x4 * x4, x16 = x8 * x8;
    return x16 * x16 * x8;
}

// Measured along uCamPos - world, the same difference as the view vector's, so that a compiler
// finds it once for both.
float FogAmount(vec3 world) {
    float d = length(uCamPos - world);
    return clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) * uFog.z;
}

// A surface of colour c is lit as c * diffuse + add; uLightDir is a unit vector.
vec3 LightDiffuse(vec3 n) {
    float wrap = clamp(dot(n, -uLightDir) * 0.6 + 0.4, 0.0, 1.0);
    vec3 amb = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
    return amb * 0.62 + uLightColor * wrap * 0.6;
}

// v: the unit vector from the surface to the camera.
vec3 LightAdded(vec3 n, vec3 v, float specular) {
    vec3 l = -uLightDir;
    vec3 h = normalize(l + v);
    float highlight = Pow40(max(dot(n, h), 0.0)) * specular * step(0.0, dot(n, l));
    float rim = Cube(1.0 - max(dot(n, v), 0.0)) * 0.18;
    return uLightColor * highlight + vec3(rim);
}

void Light(vec3 n, vec3 world, float specular, out vec3 diffuse, out vec3 add) {
    diffuse = LightDiffuse(n);
    add = LightAdded(n, normalize(uCamPos - world), specular);
}
)";

// Built once per MODE: 0 lit, 1 unlit, 2 water, 3 tunnel; lit also with PER_VERTEX lighting.
const char* ShaderSources::kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 uColor;
uniform vec4 uColor2;
uniform vec4 uColor3;
uniform float uTransparency;
uniform vec3 uFogColor;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform float uTime;
uniform int uHasTex;
uniform sampler2D uMainTex;
uniform int uDecalCount;
uniform mat4 uDecalM[12];
uniform vec4 uDecalColor[12];
uniform vec4 uDecalParams[12];
uniform int uShadowCount;
uniform vec4 uShadowAt[12];
uniform vec4 uShadowFade[12];
out vec4 fragColor;

#if PER_VERTEX
in vec3 vDiffuse;
#endif

vec3 ApplyFog(vec3 c) { return mix(c, uFogColor, FogAmount(vWorld)); }

vec3 Shade(vec3 base, vec3 n, float specular) {
    vec3 diffuse, add;
    Light(n, vWorld, specular, diffuse, add);
    return base * diffuse + add;
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec4 base = uColor * vColor;
    if (uHasTex != 0) base *= texture(uMainTex, vUv);
#if MODE == 3
    float s = fract(vUv.y * 6.0 - uTime * 1.2 + vUv.x * 3.0);
    vec4 c = mix(uColor2, uColor3, smoothstep(0.45, 0.55, s));
    float ends = smoothstep(0.0, 0.25, vUv.y) * (1.0 - smoothstep(0.75, 1.0, vUv.y));
    fragColor = vec4(c.rgb, c.a * clamp(uTransparency, 0.0, 1.0) * ends);
#elif MODE == 1
    fragColor = vec4(ApplyFog(base.rgb), base.a);
#else
    // Decals first, then blob shadows, in two loops so that each pays only for its own kind.
    for (int i = 0; i < 12; ++i) {
        if (i >= uDecalCount) break;
        vec4 p = uDecalM[i] * vec4(vWorld, 1.0);
        if (abs(p.x) > 1.0 || abs(p.y) > 1.0 || p.z < 0.0 || p.z > 1.0) continue;
        float r = length(p.xy);
        vec4 prm = uDecalParams[i];
        float a = smoothstep(prm.x - prm.y, prm.x, r) * (1.0 - smoothstep(1.0 - prm.y, 1.0, r));
        if (prm.x <= 0.0) a = 1.0 - smoothstep(1.0 - prm.y, 1.0, r);
        base.rgb = mix(base.rgb, uDecalColor[i].rgb, a * uDecalColor[i].a);
    }
    // A blob shadow projects straight down: its box is the caster's centre, radius and reach.
    float shadow = 0.0;
    for (int i = 0; i < 12; ++i) {
        if (i >= uShadowCount) break;
        vec3 d = uShadowAt[i].xyz - vWorld;
        vec2 xy = d.xz * uShadowAt[i].w;
        float z = d.y * uShadowFade[i].x;
        if (abs(xy.x) > 1.0 || abs(xy.y) > 1.0 || z < 0.0 || z > 1.0) continue;
        shadow = max(shadow, (1.0 - smoothstep(0.25, 1.0, length(xy))) * (1.0 - z) * uShadowFade[i].y);
    }
#if MODE == 2
    vec2 q = vWorld.xz;
    vec3 wn = normalize(vec3(
        0.05 * sin(q.x * 0.9 + uTime * 1.3) + 0.03 * sin(q.y * 1.7 - uTime * 1.9 + q.x * 0.4),
        1.0,
        0.05 * cos(q.y * 0.8 + uTime * 1.1) + 0.03 * cos(q.x * 1.5 + uTime * 1.6)));
    vec3 v = normalize(uCamPos - vWorld);
    float fres = Pow4(1.0 - max(dot(wn, v), 0.0));
    float near = clamp(distance(vWorld, uCamPos) / 90.0, 0.0, 1.0);
    vec3 body = mix(base.rgb, uColor2.rgb, near * 0.7 + (1.0 - clamp(dot(wn, v), 0.0, 1.0)) * 0.3);
    vec3 sky = mix(uSkyHorizon, uSkyTop, 0.35);
    vec3 lit = Shade(body, wn, 0.7);
    lit = mix(lit, sky, fres * 0.5);
    float ripple = sin(q.x * 1.3 + q.y * 0.6 + uTime * 1.5) * sin(q.y * 1.1 - q.x * 0.4 - uTime * 1.2);
    lit += vec3(smoothstep(0.82, 1.0, ripple) * 0.12 * (1.0 - near));
#elif PER_VERTEX
    vec3 lit = base.rgb * vDiffuse + LightAdded(n, normalize(uCamPos - vWorld), 0.25);
#else
    vec3 lit = Shade(base.rgb, n, 0.25);
#endif
    lit *= 1.0 - shadow;
    fragColor = vec4(ApplyFog(lit), base.a);
#endif
}
)";

// Pushes each vertex outwards on screen by uWidth pixels. The normal goes through the matrices
// with w = 0, so that translation leaves it alone, and only its screen direction is used. 2 /
// uViewport turns pixels into the -1..1 range (3 pixels on a 1200 wide screen are 0.005), and
// multiplying by clip.w cancels the later perspective divide, so the width is the same near and
// far. A normal pointing straight at the camera has no screen direction; the length test avoids
// dividing by zero there. Vertices that share a position but not a normal move apart, which opens
// gaps at hard edges.
const char* ShaderSources::kOutlineVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec2 uViewport;
uniform float uWidth;
void main() {
    vec4 clip = uViewProj * (uModel * vec4(aPos, 1.0));
    vec4 nclip = uViewProj * vec4(uNormalMat * aNormal, 0.0);
    vec2 dir = nclip.xy;
    float len = length(dir);
    if (len > 1e-5) dir /= len;
    clip.xy += dir * uWidth * 2.0 / uViewport * clip.w;
    gl_Position = clip;
}
)";

// Neither light nor fog is applied, so an outline keeps its full colour at a distance where the
// mesh itself has faded.
const char* ShaderSources::kOutlineFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Each instance is one blade: aInst.xy places it in the patch, z scales its height, w varies its
// turn, wind and shade. Fields are tested against the upright tip only. Spheres, stored first,
// push less towards their surface: at d = 0.5 and h = 0.4 the push is 0.5 * 0.4 * 1.5 = 0.3; boxes
// push by a full h. Pushes add up, and 1e-4 keeps normalize from a zero vector. The bend grows
// with t * t, so roots stay put, while `lower` sinks a bent blade: that push leaves the tip at 1 -
// 0.6 * 0.75 = 0.55 of its height. The block must match DisplacementBlock and kMaxFields.
const char* ShaderSources::kGrassVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in vec4 aInst;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform float uTime;
uniform float uHeight;
uniform float uWidth;
layout(std140) uniform Displacement {
    mat4 uDispM[100];
    mat4 uDispInv[100];
    ivec4 uDispCount;
};
out float vT;
out vec3 vWorld;
out float vShade;
void main() {
    float h = uHeight * aInst.z;
    float ang = aInst.w * 6.2831853;
    vec3 side = vec3(cos(ang), 0.0, sin(ang));
    vec3 base = (uModel * vec4(aInst.x, 0.0, aInst.y, 1.0)).xyz;
    vec3 tip = base + vec3(0.0, h, 0.0);
    vec3 push = vec3(0.0);
    for (int i = 0; i < 100; ++i) {
        if (i >= uDispCount.x) break;
        vec3 local = (uDispInv[i] * vec4(tip, 1.0)).xyz;
        if (i < uDispCount.y) {
            float d = length(local);
            if (d < 1.0 && d > 1e-4) {
                vec3 w = mat3(uDispM[i]) * (local / d);
                w.y = 0.0;
                push += normalize(w + vec3(1e-4)) * (1.0 - d) * h * 1.5;
            }
        } else if (all(lessThan(abs(local), vec3(0.5)))) {
            vec3 w = mat3(uDispM[i]) * vec3(local.x, 0.0, local.z);
            w.y = 0.0;
            push += normalize(w + vec3(1e-4)) * h;
        }
    }
    float t = aPos.y;
    vec2 wind = vec2(sin(uTime * 1.7 + aInst.w * 9.0 + base.x * 0.3), cos(uTime * 1.3 + aInst.w * 7.0 + base.z * 0.3));
    vec3 bend = (push + vec3(wind.x, 0.0, wind.y) * 0.15 * h) * t * t;
    float lower = 1.0 - 0.6 * clamp(length(push) / max(h, 1e-4), 0.0, 1.0) * t;
    vec3 p = base + side * aPos.x * uWidth * (1.0 - t) + vec3(0.0, t * h * lower, 0.0) + bend;
    vT = t;
    vWorld = p;
    vShade = 0.85 + 0.3 * fract(aInst.w * 13.0);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Blades have no normal, so the light's direction plays no part; the blend from root to tip and
// vShade (0.85 to 1.15) tell them apart. The fog repeats FogAmount of kMeshLighting and has to
// change with it, or grass would fade differently from the ground. uFog holds start, end and
// strength: with 20, 120 and 0.8, a blade at 70 gets 0.5 * 0.8 = 0.4. The 0.001 guards against an
// end equal to the start.
const char* ShaderSources::kGrassFragment = R"(
in float vT;
in vec3 vWorld;
in float vShade;
uniform vec4 uColor;
uniform vec4 uBaseColor;
uniform vec3 uLightColor;
uniform vec3 uAmbSky;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
    vec3 c = mix(uBaseColor.rgb, uColor.rgb, vT) * vShade;
    c *= uAmbSky * 0.6 + uLightColor * 0.7;
    float d = distance(vWorld, uCamPos);
    float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) * uFog.z;
    fragColor = vec4(mix(c, uFogColor, f), 1.0);
}
)";

// There is no model matrix: vertices arrive already placed, in the world or, for the UI, in
// pixels. vWorld is therefore a world position only for world draws, and uFog.z must be 0 for the
// UI. The locations follow the order of SpriteVertex. For a UI quad, interpolating aExtra gives
// each pixel its offset from the element's centre, while the half size stays constant. The rounded
// box builds on that: with half size 50 by 20 and radius 10, the corner has q = (10, 10) and lies
// 14.1 - 10 = 4.1 outside the edge, so it vanishes.
const char* ShaderSources::kSpriteVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aExtra;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
out vec4 vExtra;
out vec3 vWorld;
void main() {
    vColor = aColor;
    vUv = aUv;
    vExtra = aExtra;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Modes: 0 colour (times texture), 1 soft dot, 2 distance-field text, 3 rounded rectangle.
const char* ShaderSources::kSpriteFragment = R"(
in vec4 vColor;
in vec2 vUv;
in vec4 vExtra;
in vec3 vWorld;
uniform int uHasTex;
uniform sampler2D uTex;
uniform vec4 uOutlineColor;
uniform float uOutlineWidth;
uniform float uRadius;
uniform vec3 uFill;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#if MODE == 1
    {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.55, 1.0, r);
    }
#elif MODE == 2
    {
        float d = texture(uTex, vUv).r;
        float w = max(fwidth(d) * 0.75, 1e-3);
        float fill = smoothstep(0.5 - w, 0.5 + w, d);
        vec4 o = uOutlineColor;
        float edge = 0.5 - uOutlineWidth;
        float outline = uOutlineWidth > 0.0 ? smoothstep(edge - w, edge + w, d) : 0.0;
        vec3 rgb = mix(o.rgb, c.rgb, fill);
        float a = max(fill * c.a, outline * o.a);
        c = vec4(rgb, a);
    }
#else
    if (uHasTex != 0) c *= texture(uTex, vUv);
#if MODE == 3
    {
        vec2 q = abs(vExtra.xy) - (vExtra.zw - vec2(uRadius));
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
        float aa = max(fwidth(dist), 1e-3);
        c.a *= 1.0 - smoothstep(-aa, aa, dist);
    }
#endif
#endif
    if (uFill.x > 0.5) {
        float ang = atan(vExtra.x, vExtra.y);
        float f = (ang < 0.0 ? ang + 6.2831853 : ang) / 6.2831853;
        if (f > uFill.y) discard;
    }
    if (uFog.z > 0.0) {
        float d = distance(vWorld, uCamPos);
        float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) * uFog.z;
        c.rgb = mix(c.rgb, uFogColor, f);
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// The points of the near and of the far plane are each an affine function of the screen
// position, so the ray between them is too: found at the corners, it interpolates exactly.
const char* ShaderSources::kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The interpolated ray is not of unit length, so it is normalised per pixel. Both gradients start
// from uSkyHorizon at y = 0, which leaves no seam; the lower one reaches uSkyBottom already at y =
// -0.25. uSunDir points the way the light travels, hence the minus sign. Clamping `sun` at 0
// matters because the powers are even: without it a second sun would appear opposite the first.
// The high power makes the disc and the low one the glow: 5 degrees off the centre, sun^400 has
// dropped to about 0.22 while sun^12 is still about 0.96.
const char* ShaderSources::kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform vec3 uSunDir;
uniform vec3 uLightColor;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vRay);
    float y = dir.y;
    vec3 c = y > 0.0 ? mix(uSkyHorizon, uSkyTop, pow(clamp(y, 0.0, 1.0), 0.55))
                     : mix(uSkyHorizon, uSkyBottom, clamp(-y * 4.0, 0.0, 1.0));
    float sun = max(dot(dir, -normalize(uSunDir)), 0.0);
    // sun^400 and sun^12 by squaring (pow() is exp2(log2()) on a CPU rasteriser).
    float s2 = sun * sun, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16, s64 = s32 * s32;
    float s128 = s64 * s64, s256 = s128 * s128;
    c += uLightColor * (s256 * s128 * s16 * 0.8 + s8 * s4 * 0.12);
    fragColor = vec4(c, 1.0);
}
)";

}  // namespace engine::gl
