vec4 Shade() { return v_color * texture(u_texture, v_uv); }
