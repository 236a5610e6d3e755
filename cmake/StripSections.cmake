# The `strip` that `cmake --install --strip` and CPack run removes symbols and
# debugging data but keeps the compiler's .comment section and any .note
# section, which nothing reads at run time. This removes them from one
# installed file (a path relative to the prefix) when installing stripped.
function(ravelox_strip_unneeded_sections installed_file)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            execute_process(
                COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${installed_file}\"
                COMMAND_ERROR_IS_FATAL ANY)
        endif()")
endfunction()
