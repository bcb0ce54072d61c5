"""Amounts as the built program reads them: each typed amount becomes the double nearest to it,
on every compiler and processor.

Four times an amount is written with six digits. For the amounts below, four times the decimal
number typed lies exactly half-way between two six-digit results, so the last digit written
shows on which side of the decimal number the double read lies. Each amount is one whose value
rounded first to 64 significant bits and then to a double (as an x87 unit's conversion does)
lies on the other side, with the other last digit.
"""

from session import BIG_BLIND, LIMPERS, MENU, POT, ProgramTestCase, bet_to, chosen, main, raise_to

# The big blind typed, and what four big blinds with no other player are written as.
TIES_AT_SIX_DIGITS = [
    ("25003625e19", "1.00015e+27"),
    ("203104625e29", "8.12419e+37"),
    ("152798125e29", "6.11192e+37"),
    ("170108875e21", "6.80436e+29"),
    ("102160125e22", "4.08641e+30"),
    ("150048125e27", "6.00193e+35"),
    ("111920125e20", "4.47681e+28"),
    ("119047625e31", "4.76191e+39"),
    ("128313375e26", "5.13254e+34"),
    ("58289375e18", "2.33158e+26"),
    ("183822375e25", "7.3529e+33"),
    ("105899625e26", "4.23598e+34"),
    ("107249625e17", "4.28998e+25"),
    ("175815875e-27", "7.03263e-19"),
    ("58295375e-36", "2.33182e-28"),
    ("52098125e-32", "2.08392e-24"),
    ("109324125e-27", "4.37297e-19"),
]


class AmountReadingTest(ProgramTestCase):
    def test_the_double_read_is_the_nearest_one(self):
        self.assertSessions(
            [
                (f"1\n{big_blind}\n0\n\n".encode("ascii"),
                 chosen(BIG_BLIND + LIMPERS + raise_to(result)) + MENU)
                for big_blind, result in TIES_AT_SIX_DIGITS
            ]
        )

    def test_the_rare_steps_of_the_long_division(self):
        # Amounts of 20 decimal places or more, whose conversion divides by a power of ten of
        # three limbs or more and needs a rare step of the long division: adding the divisor
        # back (the first), an estimated limb that the rest's third limb decides (the other
        # two). Without the step the amounts written differ: 3.11571e-46, 6.0048e-83 and
        # 8.48798e-314.
        self.assertSessions(
            [
                (b"1\n778928830896e-58\n0\n\n",
                 chosen(BIG_BLIND + LIMPERS + raise_to("3.11572e-46")) + MENU),
                (b"3\n9007207831948087e-98\n\n", chosen(POT + bet_to("6.00481e-83")) + MENU),
                (b"1\n42439915822e-324\n0\n\n",
                 chosen(BIG_BLIND + LIMPERS + raise_to("1.6976e-313")) + MENU),
            ]
        )


if __name__ == "__main__":
    main()
