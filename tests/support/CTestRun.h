#pragma once
// How CTest runs a test: tests/CMakeLists.txt gives every test it discovers
// the argument --kel-ctest-run=<mark> on its command line, and its
// environment through a script CTest reads after the tests. The argument is
// part of the test's own command, so it comes even when the environment does
// not (the script not read, a variable dropped from its list): a test that
// checks its environment fails then, while one started from the command line,
// without the argument, has nothing to check against.
//
// <mark> is the decimal mark the run's locale writes numbers with: "point"
// for the runs under the program's Japanese locale, "comma" for the runs
// named "(LC_NUMERIC=de_DE)".

#include <cstring>

class CTestRun
{
public:
    // In main, before the test framework and Qt read the arguments: takes
    // the argument out of Argv, so that both see the arguments they always
    // saw (a child a test starts never gets it).
    static void TakeArgument(int& Argc, char** Argv)
    {
        int kept = 1;
        for (int i = 1; i < Argc; ++i) {
            if (std::strncmp(Argv[i], kFlag, std::strlen(kFlag)) == 0)
                mark() = markOf(Argv[i] + std::strlen(kFlag));
            else
                Argv[kept++] = Argv[i];
        }
        Argc = kept;
        Argv[Argc] = nullptr;
    }
    // Whether CTest runs this test (the argument was given).
    static bool ByCTest() { return mark() != 0; }
    // The decimal mark of the run ('.' or ','); 0 when CTest does not run
    // the test. An argument of another mark is '?', which no locale writes.
    static char DecimalMark() { return mark(); }

private:
    static constexpr const char* kFlag = "--kel-ctest-run=";

    static char markOf(const char* Name)
    {
        if (std::strcmp(Name, "point") == 0)
            return '.';
        if (std::strcmp(Name, "comma") == 0)
            return ',';
        return '?';
    }
    static char& mark()
    {
        static char value = 0;
        return value;
    }
};
