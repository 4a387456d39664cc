// Unie a struktury: vsechny cleny unie lezi ve stejne pameti.
// Hodnota se zapise pres jeden clen a precte pres jiny.
//
// Cteni jineho clenu unie, nez ktery byl naposledy zapsan, a struktury
// bez jmena uvnitr unie norma C++ nezna. Prekladace GCC a Clang oboji
// definuji a prijimaji; na tom cela ukazka stoji.

#include <bit>
#include <climits>
#include <cstdio>

using byte = unsigned char;

struct Tintx12 {
    int x1;
    int x2;
};

struct Tbytexy14 {
    byte bx1, bx2, bx3, bx4;
    byte by1, by2, by3, by4;
};

union Tu4 {
    int x1;
    int x2;
    int x3;
};

union {
    int a;
    int b;
} uab;

// Cleny obou struktur jsou primo cleny u1: u1.a, u1.b1, ...
union {
    struct {
        int a;
        int b;
    };
    struct {
        byte b1, b2, b3, b4;
    };
} u1;

union {
    Tintx12 intx;
    Tbytexy14 bytex;
} u2;

union {
    int *px1;
    int *px2;
    int *px3;
} u3;

Tu4 u4;
Tu4 *pu4;

// Vypis plati jen pro 32bitovy int ulozeny od nejnizsiho bajtu
// a pro struktury bez mezer mezi cleny
static_assert(CHAR_BIT == 8 && sizeof(int) == 4, "int musi mit 32 bitu");
static_assert(std::endian::native == std::endian::little,
              "int musi byt ulozen od nejnizsiho bajtu");
static_assert(sizeof(Tintx12) == 8 && sizeof(Tbytexy14) == 8 && sizeof u1 == 8,
              "struktury nesmi mit mezery mezi cleny");

int main(int argc, char *argv[])
{
    int x;

    std::printf("=== C10a ===\n\n");
    std::printf(" union, structure \n\n");

    std::printf(" == union ab == \n\n");
    uab.a = 1;
    std::printf(" a = %d \n\n", uab.a);
    std::printf(" b = %d \n\n\n", uab.b);

    std::printf(" == union u1 == \n\n");
    u1.a = 0x12345678;
    std::printf(" x1 = %xh \n\n", u1.a);
    std::printf(" b4,3,2,1 = %xh %xh  %xh %xh \n\n\n", u1.b4, u1.b3, u1.b2, u1.b1);

    std::printf(" == union u2 == \n\n");
    // 87654321h se do int nevejde: ulozi se tentyz bitovy vzor, zaporne cislo
    u2.intx.x1 = static_cast<int>(0x87654321);
    u2.intx.x2 = 0x00AB00CD;
    // %X chce unsigned: vypise bitovy vzor, ne znamenko
    std::printf(" x1 = %08Xh \n\n", static_cast<unsigned>(u2.intx.x1));
    std::printf(" bx4,3,2,1 = %Xh %Xh %Xh %Xh  \n\n",
                u2.bytex.bx4, u2.bytex.bx3, u2.bytex.bx2, u2.bytex.bx1);
    std::printf(" x2 = %08Xh \n\n", u2.intx.x2);
    std::printf(" by4,3,2,1 = %Xh %Xh %Xh %Xh  \n\n\n",
                u2.bytex.by4, u2.bytex.by3, u2.bytex.by2, u2.bytex.by1);

    std::printf(" == union u3 == \n\n");
    u3.px1 = &x;
    *u3.px1 = 10;
    std::printf(" x = %d, *px1 = %d, *px2 = %d, px3 = %d \n\n\n",
                x, *u3.px1, *u3.px2, *u3.px3);

    std::printf(" == union u4 == \n");
    pu4 = &u4;
    u4.x1 = 33;
    pu4->x2 = 55;  // prepise i x1 a x3
    std::printf("\n u4.x1 = %d, (*pu4).x2 = %d, pu4->x3 = %d \n\n\n",
                u4.x1, (*pu4).x2, pu4->x3);

    std::printf(" Konec programu \n\n");
    return 0;
}
