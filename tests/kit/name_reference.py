#!/usr/bin/env python3
"""Reference for the expected names in NameGeneratorTest.cpp, written apart from the C++.

Single-precision products come from struct round-trips: the product of two floats is exact in a
double, so rounding it to float once gives the IEEE single-precision product.
Usage: name_reference.py SEED...
"""
import struct, sys
def f32(x): return struct.unpack('<f', struct.pack('<f', x))[0]
def mul(a, b): return f32(f32(a) * f32(b))
def trunc(x): return int(x)  # toward zero
def cmod(a, m):  # C remainder
    r = abs(a) % m
    return r if a >= 0 else -r

P_ = "选手"
A = []
for i in range(1, 89):
    A.append(P_ + str(i))
    if i == 31: A.append(P_ + "6")
    if i == 35: A.append(P_ + "9")
    if i == 44: A.append(P_ + "39")
    if i == 72: A.append(P_ + "42")
A += [P_] * 22 + [P_ + "52"] + [P_] * 9
B = [P_] * 114
C = [P_] * 16
D = [P_] * 7 + ["USA"] + [P_] * 6 + ["Name"] + [P_] * 56 + ["BTC"] + [P_] * 11 + [P_ + "80"]
E = [P_] * 37
F = [P_] * 14 + [P_ + "21"] + [P_] * 2 + [P_ + "63"] + [P_] * 2 + ["USA"] + [P_] * 24
G = [P_] * 8 + ["x"] + [P_] * 2 + ["Ready", P_, "M"] + [P_] * 27 + ["lv", P_]
H = [P_] * 3 + ["X", "0"] + [P_] * 20
for L, n in [(A,124),(B,114),(C,16),(D,84),(E,37),(F,45),(G,43),(H,25)]:
    assert len(L) == n, (n, len(L))

def name(s):
    s = f32(s)
    P = lambda k: cmod(trunc(mul(mul(s, k), 100.0)), 100)
    I = lambda L, k: L[cmod(trunc(mul(mul(s, k), float(len(L)))), len(L))]
    N = lambda k, m: str(trunc(mul(mul(s, k), m)))
    default = "你" + str(cmod(trunc(s), 100000))
    e = P(7.31)
    info = {'e': e}
    def dec1(nm, t, isA):
        info['t'] = t
        if 0 <= t <= 4: return P_ + nm
        if 5 <= t <= 7: return nm + "!"
        if 8 <= t <= 9: return nm + P_
        if 10 <= t <= 11: return P_ + nm
        if 12 <= t <= 29: return nm + (str(trunc(mul(s, 10.0))) if isA else N(3.17, 10))
        if 30 <= t <= 34: return nm + (str(trunc(mul(s, 100.0))) if isA else N(7.79, 100))
        if 35 <= t <= 40: return " " + P_ + nm
        return nm
    def case(nm, fac):
        c = trunc(mul(mul(s, fac), 2.0))
        info['c'] = c
        return nm.lower() if c % 2 else nm  # only ASCII letters have case here
    if 0 <= e <= 14: return default, info
    if e <= 24: return case(dec1(I(A, 3.79), P(9.15), True), 1.93), info
    if e <= 49: return case(dec1(I(B, 9.19), P(3.13), False), 1.13), info
    if e <= 54: return I(C, 9.13), info
    if e <= 69: return case(I(D, 5.19), 3.59), info
    if e <= 74:
        nm = I(E, 5.53)
        if P(1.55) <= 19: nm += N(3.51, 10)
        return case(nm, 1.99), info
    if e <= 79:
        nm = I(F, 3.99)
        if P(9.19) <= 19: nm += "!"
        return case(nm, 1.19), info
    if e <= 84: return N(3.39, 10), info
    g, h, v = I(G, 3.59), I(H, 5.79), P(3.51)
    nm = g + h if v <= 39 else (g + " " + h if v <= 79 else g + P_ + h)
    d = P(5.19); info['d'] = d; info['v'] = v
    if d <= 4: nm = P_ + nm
    elif d <= 9: nm += "!"
    elif d <= 14: nm += P_
    elif d <= 19: nm = P_ + nm
    elif d <= 39: nm += N(1.79, 10)
    elif d <= 49: nm += N(1.11, 100)
    elif d <= 54: nm = "xx_" + nm + "_xx"
    return case(nm, 5.55), info

if __name__ == '__main__':
    for a in sys.argv[1:]:
        print(a, repr(name(float(a))))
