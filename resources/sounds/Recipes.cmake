# Recipes of the sounds made here rather than taken from a package: each sets <out> to the sox commands (one
# "COMMAND ..." group each, for add_custom_command) that write <target> from nothing, using <work> for steps.
# Every sox call runs with -R, so a rebuild writes the same bytes.

# A seamless loop of <length> seconds from noise: <length> + 1 seconds are made; the last second, fading out,
# is laid over the first, fading in (quarter-sine fades keep the power even), and that blend closes the loop,
# so its end runs on into its start.
function(kairu_noise_loop out work length synth_and_effects)
    math(EXPR total "${length} + 1")
    math(EXPR body "${length} - 1")
    set(${out}
        COMMAND "${KAIRU_SOX}" -R -n -r 44100 -c 2 "${work}/noise.wav" synth ${total} ${synth_and_effects}
        COMMAND "${KAIRU_SOX}" -R "${work}/noise.wav" "${work}/head.wav" trim 0 1 fade q 1
        COMMAND "${KAIRU_SOX}" -R "${work}/noise.wav" "${work}/tail.wav" trim ${length} 1 fade q 0 1 1
        COMMAND "${KAIRU_SOX}" -R "${work}/noise.wav" "${work}/body.wav" trim 1 ${body}
        COMMAND "${KAIRU_SOX}" -R -m "${work}/head.wav" "${work}/tail.wav" "${work}/blend.wav"
        COMMAND "${KAIRU_SOX}" -R "${work}/body.wav" "${work}/blend.wav" "${work}/loop.wav"
        PARENT_SCOPE)
endfunction()

# One second: a bright tick and a duller tock half a second apart, each a 12 ms burst of band-passed noise.
# Silence at both ends makes the loop seamless by itself.
function(kairu_recipe_clock_ticking out target work)
    set(click synth 0.012 whitenoise)
    set(${out}
        COMMAND "${KAIRU_SOX}" -R -n -r 44100 -c 1 "${work}/tick.wav" ${click} band 3200 1200 fade q 0.001 0.012 0.010
                gain -3 pad 0 0.488
        COMMAND "${KAIRU_SOX}" -R -n -r 44100 -c 1 "${work}/tock.wav" ${click} band 2200 900 fade q 0.001 0.012 0.010
                gain -5 pad 0 0.488
        COMMAND "${KAIRU_SOX}" -R "${work}/tick.wav" "${work}/tock.wav" -b 16 -c 2 "${target}"
        PARENT_SCOPE)
endfunction()

# Sixteen seconds of soft pink noise that swells and ebbs twice (an 8-second tremolo, so the loop closes on the
# swell's own period).
function(kairu_recipe_ocean_waves out target work)
    kairu_noise_loop(steps "${work}" 16 "pinknoise;lowpass;700;highpass;40")
    set(${out} ${steps}
        COMMAND "${KAIRU_SOX}" -R "${work}/loop.wav" "${target}" tremolo 0.125 80 gain -n -9
        PARENT_SCOPE)
endfunction()

# Sixteen seconds of brown noise without its rumble below 30 Hz.
function(kairu_recipe_brown_noise out target work)
    kairu_noise_loop(steps "${work}" 16 "brownnoise;highpass;30")
    set(${out} ${steps}
        COMMAND "${KAIRU_SOX}" -R "${work}/loop.wav" "${target}" gain -n -9
        PARENT_SCOPE)
endfunction()
